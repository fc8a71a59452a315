/*
 * Prepares a company database and a logged representative for tests of the screens, and offers
 * helpers that insert rows, read and answer message boxes, run the event loop and photograph a
 * screen. The insert helpers return the new row's id, so calls can be chained: the id from
 * NovoCliente goes into NovoPedido, and that one into NovaLinha as its key. The helpers that click
 * or close boxes end with Processar, so the effects have been handled when they return.
 */
#include "tests/shell/TelasFilaTest.h"

#include "library/fmx/PageItems.h"
#include "library/uPadrao.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/Form.h"
#include "tests/support/ModuloGlobal.h"
#include "tests/support/Shots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>

void TelasFilaTest::SetUp() {
    // Pauses and slides are set to zero so that tests do not wait for them; both are static and
    // are put back in TearDown.
    TfrmPadrao::ClosePause = 0;
    TQKPageSlide::SetDuration(0);
    FSincronia = std::make_unique<TdmSincronia>();
    dmSincronia = FSincronia.get();
    FGlobal = ModuloGlobalComBanco(*FSincronia, "empresa.db");
    // NovoPedido writes price table 1 and representative 7 in its orders, so both rows must exist
    // first. Representative 7 is also the logged one, and 8 allows for rows that belong to
    // somebody else.
    Empresa().ExecSQL("INSERT INTO tabelapreco (id, codigo, descricao) VALUES (1, '1', 'TABELA')");
    Empresa().ExecSQL("INSERT INTO representante (codigo, nome, cnpj) VALUES (7, 'REPRESENTANTE SETE', '1')");
    Empresa().ExecSQL("INSERT INTO representante (codigo, nome, cnpj) VALUES (8, 'REPRESENTANTE OITO', '2')");
    TConfig& config = FSincronia->FConfig;
    config.FTipoRepres = "R";
    config.FRepresentante.FCodigo = 7;
}

void TelasFilaTest::TearDown() {
    FecharMensagens();
    // Freeing one screen may free other top-level widgets with it.
    QList<QPointer<QWidget>> telas;
    // The list is copied into QPointers before anything is deleted: a screen freed along with
    // another then reads as null and is skipped instead of being deleted twice.
    for (QWidget* tela : QApplication::topLevelWidgets())
        telas << tela;
    for (const QPointer<QWidget>& tela : telas)
        if (tela && qobject_cast<TfrmPadrao*>(tela.data()))
            delete tela.data();
    Processar();
    // The global module was built on FSincronia, so it goes first.
    FGlobal.reset();
    dmSincronia = nullptr;
    FSincronia.reset();
    // These values outlive the fixture, so tests that run later in the same process would
    // otherwise inherit the zeros.
    TfrmPadrao::ClosePause = 300;
    TQKPageSlide::SetDuration(200);
}

TConnection& TelasFilaTest::Empresa() {
    return FGlobal->sqlConn().Connection();
}

int TelasFilaTest::NovoCliente(const QString& nome, const QString& situacao, int representante) {
    Empresa().ExecSQL("INSERT INTO cliente (nome, lcred, datacadastro, cnpj, situacao, representante) "
                      "VALUES (:nome, 0, '2024-01-15', '11222333000181', :situacao, :repres)",
                      {{"nome", nome}, {"situacao", situacao}, {"repres", representante}});
    return int(Empresa().LastInsertRowId());
}

int TelasFilaTest::NovoPedido(int cliente, const QString& situacao, bool prontaEntrega) {
    Empresa().ExecSQL("INSERT INTO pedido (tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, "
                      "valortotal, situacao, prontaentrega, representante) "
                      "VALUES ('1', 1, 1, :cliente, 12, 100, :situacao, :pe, 7)",
                      {{"cliente", cliente}, {"situacao", situacao}, {"pe", prontaEntrega ? 1 : 0}});
    return int(Empresa().LastInsertRowId());
}

int TelasFilaTest::NovaVisita(int cliente) {
    Empresa().ExecSQL("INSERT INTO visita (data, tipo, cliente, situacao) VALUES ('2024-01-15', 1, :c, 'A')",
                      {{"c", cliente}});
    return int(Empresa().LastInsertRowId());
}

int TelasFilaTest::NovaLinha(const QString& tipo, int chave, const QString& situacao, const QString& data,
                             int lido, const QString& mensagem) {
    // The title comes from the type and the key: "P" with key 12 gives "Pedido 12". A type not
    // listed here leaves the title empty, and the row is still inserted.
    const QString titulos[][2] = {
        {"P", "Pedido "}, {"C", "Cliente "}, {"V", "Visita "}, {"E", "Pronta Entrega "}};
    QString titulo;
    for (const auto& par : titulos)
        if (par[0] == tipo)
            titulo = par[1] + QString::number(chave);
    Empresa().ExecSQL(
        "INSERT INTO protocolo (tipo, data, chave, situacao, nome, lido, msg_notificacao, "
        "titulo_notificacao, protocolo) VALUES (:tipo, :data, :chave, :situacao, 'LOJA', :lido, "
        ":msg, :titulo, 4321)",
        {{"tipo", tipo},
         {"data", data},
         {"chave", chave},
         {"situacao", situacao},
         {"lido", lido},
         {"msg", mensagem},
         {"titulo", titulo}});
    return int(Empresa().LastInsertRowId());
}

QVariant TelasFilaTest::Valor(const QString& sql, const TParams& params) {
    return Empresa().ExecSQLScalar(sql, params);
}

namespace {

QList<QMessageBox*> Caixas() {
    QList<QMessageBox*> caixas;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            caixas << box;
    return caixas;
}

} // namespace

// Leaves the boxes open, so a test can read the texts and then answer with Responder;
// FecharMensagens is the one that closes them.
QStringList TelasFilaTest::Mensagens() {
    QStringList textos;
    for (QMessageBox* box : Caixas())
        textos << box->text();
    return textos;
}

bool TelasFilaTest::Responder(const QString& botao) {
    const QList<QMessageBox*> caixas = Caixas();
    // Searches from the end of the list and stops at the first button with exactly this text. It
    // returns at once after the click, as the click may have closed or freed boxes.
    for (auto it = caixas.rbegin(); it != caixas.rend(); ++it)
        for (QAbstractButton* button : (*it)->buttons())
            if (button->text() == botao) {
                button->click();
                Processar();
                return true;
            }
    return false;
}

QStringList TelasFilaTest::FecharMensagens() {
    QStringList textos;
    // Caixas has already gathered the boxes, so closing one does not disturb the loop.
    for (QMessageBox* box : Caixas()) {
        textos << box->text();
        box->done(0);
    }
    Processar();
    return textos;
}

void TelasFilaTest::Processar(int milissegundos) {
    QElapsedTimer relogio;
    relogio.start();
    // The body runs once even with a duration of 0, so a call always handles what is pending.
    // Deferred deletions are sent explicitly because processEvents alone may leave them waiting.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (relogio.elapsed() < milissegundos);
}

void TelasFilaTest::Fotografar(QWidget& tela, const QString& nome, const QStringList& textos) {
    auto* form = qobject_cast<TForm*>(&tela);
    // A failed ASSERT leaves only this helper; the calling test goes on, marked as failed.
    ASSERT_NE(form, nullptr);
    const struct {
        const char* orientacao;
        float largura, altura;
    } formatos[] = {{"paisagem", 1280, 727}, {"retrato", 727, 1280}};
    // Two formats at two ratios make four pictures, named like "fila-paisagem-1x.png" for the name
    // "fila".
    for (const auto& formato : formatos) {
        form->SetClientSize(formato.largura, formato.altura);
        // Lets the new size reach the layout before the picture is taken.
        Processar();
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage foto = RenderAt(tela, ratio);
            // The faults are compared as one text with the empty one, so a failure prints them
            // all.
            EXPECT_EQ(ScreenFaults(tela, foto, textos).join("\n").toStdString(), "")
                << nome.toStdString() << " " << formato.orientacao << " " << ratio;
            EXPECT_TRUE(KeepShot(foto, QString("%1-%2-%3x.png").arg(nome).arg(formato.orientacao).arg(ratio)));
        }
    }
}
