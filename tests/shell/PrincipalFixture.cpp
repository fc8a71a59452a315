/*
 * Opens the main window over a company database and replaces the entries to other screens with
 * lambdas that record their arguments, so a test can check where the window would have gone. SetUp
 * readies the modules, the database and the entries before it creates the window. TearDown frees
 * the window first and the modules last.
 */
#include "tests/shell/PrincipalFixture.h"

#include "data/uPedido.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "tests/support/ModuloGlobal.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

// A closed box may still exist until its deferred deletion, so only visible ones count as open.
QList<QMessageBox*> Caixas() {
    QList<QMessageBox*> caixas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && caixa->isVisible())
            caixas << caixa;
    return caixas;
}

} // namespace

void PrincipalFixture::SetUp() {
    FDM = std::make_unique<TdmSincronia>();
    dmSincronia = FDM.get();
    FGlobal = ModuloGlobal(*FDM);
    AbrirBanco("empresa.db");
    // A catalogue whose last update finished, as the main window usually finds it.
    FGlobal->setConfiguracao("DATABASE", "ATUALIZADO", "S");
    TTelasPrincipal& telas = TelasPrincipal();
    // Starts from an empty table, so nothing set earlier remains. The lambdas below capture this
    // fixture, and TearDown empties the table again for that reason.
    telas = TTelasPrincipal();
    telas.AbrirGaleria = [this](TTipoGaleria tipo, std::unique_ptr<TPedido> pedido) {
        FGalerias.emplace_back(tipo, std::move(pedido));
    };
    telas.AbrirNotificacoes = [this](const TFiltroNotificacoes& filtro) { FNotificacoes << filtro; };
    telas.AbrirSincronizacao = [this] { ++FSincronizacoes; };
    TfrmPrincipal::PausaRestauracao = 0;
    TfrmPrincipal::PassoEsperaSincronia = 0;
    FPrincipal = CriarPrincipal();
    // FDono owns the window; FPrincipal is a plain pointer to the same object and must not be
    // deleted.
    FDono.reset(FPrincipal);
    FPrincipal->SetDisplayScale(1);
}

void PrincipalFixture::TearDown() {
    for (QMessageBox* caixa : Caixas())
        caixa->done(0);
    FDono.reset();
    TelasPrincipal() = TTelasPrincipal();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FGalerias.clear();
    FGlobal.reset();
    dmSincronia = nullptr;
    FDM.reset();
}

void PrincipalFixture::AbrirBanco(const QString& nome) {
    // The name changes while the connection is closed, and the reopening takes it up.
    FGlobal->sqlConn().Close();
    FGlobal->setBanco(nome);
    FGlobal->sqlConn().Open();
}

TConnection& PrincipalFixture::Banco() {
    return FGlobal->sqlConn().Connection();
}

void PrincipalFixture::Configurar(const QString& grupo, const QString& chave, const QString& valor) {
    FGlobal->setConfiguracao(grupo, chave, valor);
}

void PrincipalFixture::InserirProtocolo(const QString& situacao, bool lido, const QString& data) {
    Banco().ExecSQL(
        "insert into protocolo (tipo, data, situacao, lido, chave) values ('P', :data, :situacao, "
        ":lido, 1)",
        {{"data", data}, {"situacao", situacao}, {"lido", lido ? 1 : 0}});
}

void PrincipalFixture::InserirPedidoAguardando(int codigo) {
    // Only the order's state counts here: the rows it refers to are left out.
    Banco().ExecSQL("PRAGMA foreign_keys = OFF");
    Banco().ExecSQL(
        "insert into pedido (codigo, cliente, situacao, prontaentrega, tipo, tabelapreco, "
        "prazopagamento, quantidadetotal, valortotal) values (:codigo, 1, 'A', 0, '1', 1, 1, 0, 0)",
        {{"codigo", codigo}});
    Banco().ExecSQL("PRAGMA foreign_keys = ON");
}

void PrincipalFixture::Logar(const QString& tipo, int representante, int preposto) {
    TConfig& config = FDM->FConfig;
    config.FTipoRepres = tipo;
    config.FRepresentante.FCodigo = representante;
    config.FPreposto.FCodigo = preposto;
}

QStringList PrincipalFixture::Mensagens() {
    QStringList textos;
    for (QMessageBox* caixa : Caixas()) {
        textos << caixa->text();
        // Closing hides the box, so a second call returns only messages shown since.
        caixa->done(0);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return textos;
}

// Clicks the first match only. A box with the right opening but no such button is passed over, and
// false means that nothing was clicked.
bool PrincipalFixture::Responder(const QString& inicio, const QString& botao) {
    for (QMessageBox* caixa : Caixas()) {
        if (!caixa->text().startsWith(inicio))
            continue;
        for (QAbstractButton* b : caixa->buttons())
            if (b->text() == botao) {
                b->click();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return true;
            }
    }
    return false;
}
