/*
 * Builds a fresh set of simulated servers, data modules and company database for each test and
 * takes it down in reverse order, while the demo world itself is shared. The modules hang together
 * through the global dmSincronia and the configuration inside FSincronia, so that object is made
 * before what uses it and released after. The waiting helpers count the requests received per
 * route and turn the event loop, because windows, answers and deferred deletions are handled on
 * the test's own thread.
 */
#include "tests/queries/ConsultaFixture.h"

#include "library/fmx/PageItems.h"
#include "library/uDialogs.h"
#include "library/uPadrao.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/Form.h"
#include "queries/uConsultaClienteDetalhe.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uConsultaPedidosDetalhe.h"
#include "server/uTempos.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

// Built on the first call and kept for the whole process; being const, it cannot carry one test's
// changes into the next.
const TDemoWorld& ConsultaFixture::Mundo() {
    static const TDemoWorld mundo(SmallDemoOptions());
    return mundo;
}

void ConsultaFixture::SetUp() {
    TemposServidor.EsperaTentativa = 5;
    TemposServidor.EsperaFalha = 5;
    TemposServidor.Sessao = 2000;
    TfrmPadrao::ClosePause = 0;
    TQKPageSlide::SetDuration(0);
    FDemo = std::make_unique<TDemoServers>(Mundo(), FCentral, FGateway);
    FSincronia = std::make_unique<TdmSincronia>();
    // The global only borrows the object FSincronia owns, so TearDown clears it before releasing
    // that object.
    dmSincronia = FSincronia.get();
    FServices = std::make_unique<TdmServices>();
    FGlobal = ModuloGlobalComBanco(*FSincronia, "empresa.db");
    Empresa().ExecSQL("INSERT INTO tipopedido (codigo, descricao) VALUES (1, 'Venda'), (2, 'Bonificação'), "
                      "(3, 'Amostra')");
    Empresa().ExecSQL("INSERT INTO representante (codigo, nome, cnpj) VALUES (15, 'AGÊNCIA QUINZE', '1')");
    Empresa().ExecSQL("INSERT INTO preposto (codigo, nome, cnpj, representante) VALUES (501, 'PREPOSTO', '2', 15)");
    // Config() reads through FSincronia, so these lines need it to exist. Code 15 matches the
    // representative row inserted above.
    Config().FZundorGateway = FDemo->CentralURL();
    Config().FFabricaGateway = FDemo->GatewayURL(Mundo().Empresas().first());
    Config().FTipoRepres = "R";
    Config().FRepresentante.FCodigo = 15;
}

void ConsultaFixture::TearDown() {
    FecharMensagens();
    // The windows go before the modules and the database. Deleting one that was never opened is a
    // null delete, which does nothing.
    delete frmConsultaPedidoDetalhes.data();
    delete frmConsultaClienteDetalhes.data();
    delete frmConsulta.data();
    Processar();
    // Lets the workers that were told to end finish and free themselves.
    EsperarAte([] { return false; }, 50);
    FGlobal.reset();
    FServices.reset();
    dmSincronia = nullptr;
    FSincronia.reset();
    TfrmPadrao::ClosePause = 300;
    TQKPageSlide::SetDuration(200);
}

TConnection& ConsultaFixture::Empresa() {
    return FGlobal->sqlConn().Connection();
}

void ConsultaFixture::Configurar(const QString& grupo, const QString& parametro, const QString& valor) {
    Empresa().ExecSQL("INSERT INTO configuracoes (grupo, parametro, valor) VALUES (:g, :p, :v)",
                      {{"g", grupo}, {"p", parametro}, {"v", valor}});
}

TfrmConsulta& ConsultaFixture::Abrir(bool prontaEntrega, bool contaCorrente) {
    AbrirConsultas(prontaEntrega, contaCorrente);
    Processar();
    return *frmConsulta;
}

QList<QMap<QString, QString>> ConsultaFixture::Campos(const QString& rota) const {
    QList<QMap<QString, QString>> todos;
    for (const TReceivedRequest& request : FGateway.Requests(rota)) {
        QMap<QString, QString> campos;
        // A field name sent twice keeps its last value.
        for (const auto& [nome, valor] : request.Form)
            campos.insert(nome, valor);
        todos << campos;
    }
    return todos;
}

bool ConsultaFixture::EsperarPosts(const QString& rota, int quantos) {
    return EsperarAte([&] { return FGateway.Requests(rota).size() >= quantos; }, 15000);
}

void ConsultaFixture::Esperar(const QString& rota, int antes) {
    // Counts from the requests already made: with `antes` 0 it waits for the first, with 1 for the
    // second. A failure is recorded but does not stop the test.
    EXPECT_TRUE(EsperarPosts(rota, antes + 1));
    EsperarAte([] { return !InterminatedDialog()->isVisible(); }, 15000);
    Processar(60);
}

QStringList ConsultaFixture::MensagensAbertas() {
    QStringList textos;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            textos << box->text();
    return textos;
}

QStringList ConsultaFixture::EsperarMensagens() {
    EsperarAte([] { return !MensagensAbertas().isEmpty(); }, 15000);
    return FecharMensagens();
}

void ConsultaFixture::Processar(int milissegundos) {
    QElapsedTimer relogio;
    relogio.start();
    // Runs at least one pass, even for 0 milliseconds. Deferred deletions are sent explicitly
    // because processEvents alone may leave them pending when no outer event loop is running.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (relogio.elapsed() < milissegundos);
}

void ConsultaFixture::Fotografar(QWidget& tela, const QString& nome) {
    auto* form = qobject_cast<TForm*>(&tela);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(form, nullptr);
    const struct {
        const char* orientacao;
        float largura, altura;
    } formatos[] = {{"paisagem", 1280, 727}, {"retrato", 727, 1280}};
    for (const auto& formato : formatos) {
        form->SetClientSize(formato.largura, formato.altura);
        Processar(60);
        for (const qreal ratio : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(tela, ratio),
                                 QString("%1-%2-%3x.png").arg(nome).arg(formato.orientacao).arg(ratio)));
    }
    // Back to landscape, so that checks made after the pictures do not see the portrait layout.
    form->SetClientSize(1280, 727);
    Processar();
}
