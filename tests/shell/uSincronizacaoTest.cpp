/*
 * Drives the synchronization window against a test database: records are created, the window is
 * opened, and its tiles are compared with what should be pending. Queuing goes from the ticked
 * tiles through a yes or no question to rows in protocolo and a changed situacao, after which the
 * window searches again. So the tests look at three things together: the messages, the database
 * and the new list. Records already queued that keep failing take a separate path and appear as
 * failure tiles, not as records to tick.
 */
#include "shell/uSincronizacao.h"

#include "library/fmx/CheckImage.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/PageItems.h"
#include "platform/db/Connection.h"
#include "platform/ui/Action.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "shell/uCampoEscolha.h"
#include "shell/uFalhaEnvioItem.h"
#include "shell/uNotificacoes.h"
#include "shell/uSincronizacaoItem.h"
#include "tests/shell/TelasFilaTest.h"

namespace {

// Adds to the queue fixture what these tests repeat: opening the window, reading its tiles as text
// and counting the queue rows.
class SincronizacaoTest : public TelasFilaTest {
protected:
    // The reference is good only until the window closes, since closing frees it; a test that
    // closes it must hold a QPointer instead.
    TfrmSincronizacao& Abrir() {
        AbrirSincronizacao();
        Processar();
        return *frmSincronizacao;
    }
    // Joins title and key, such as "PEDIDO 7", so that one list comparison checks which records
    // are shown and in what order.
    QStringList Titulos() const {
        QStringList titulos;
        for (const auto& item : frmSincronizacao->SincronizacaoItens())
            titulos << item->Titulo() + " " + QString::number(item->Chave);
        return titulos;
    }
    int Linhas() { return Valor("SELECT count(*) FROM protocolo").toInt(); }
};

} // namespace

TEST_F(SincronizacaoTest, ListsEveryPendingRecordTickedCustomersFirstAndLeavesOutWhatIsQueuedOrReadyStock) {
    const int cliente = NovoCliente("LOJA D'AVILA");
    const int pedido = NovoPedido(cliente);
    const int visita = NovaVisita(cliente);
    NovoPedido(cliente, "A", true); // ready stock: never here
    const int reenviar = NovoPedido(cliente);
    // What counts is the latest row in protocolo: this order's only row is 'F', so it is offered
    // again, while the next order has an 'R' followed by a newer 'E' and stays out.
    NovaLinha("P", reenviar, "F", "2026-12-01 10:00:00"); // refused and back to 'A': listed again
    const int enviado = NovoPedido(cliente);
    NovaLinha("P", enviado, "R", "2026-12-01 10:00:00");
    NovaLinha("P", enviado, "E", "2026-12-02 10:00:00"); // its latest row waits: not listed
    // A customer in state 'R' is not pending, so it must be missing from the titles below.
    NovoCliente("CONFIRMADO", "R");

    TfrmSincronizacao& tela = Abrir();

    // The order of the tiles is part of the check: customer, then orders, then visit, although the
    // visit was created before the second order.
    EXPECT_EQ(Titulos(), (QStringList{QString("CLIENTE %1").arg(cliente), QString("PEDIDO %1").arg(pedido),
                                      QString("PEDIDO %1").arg(reenviar), QString("VISITA %1").arg(visita)}));
    for (const auto& item : tela.SincronizacaoItens())
        EXPECT_TRUE(item->Sincronizar());
    EXPECT_EQ(tela.SincronizacaoItens()[1]->Mensagem(),
              QString("Código: %1 - Num. Ped. Cliente: Não Informado - Nome: LOJA D'AVILA (11222333000181)")
                  .arg(pedido));
    EXPECT_FALSE(tela.lblNenhumResultado()->Visible());
    EXPECT_TRUE(tela.dotItens()->Visible());
    EXPECT_EQ(tela.Caption(), "Sincronização");
}

TEST_F(SincronizacaoTest, QueuesOnlyTheTickedRecordsAfterYesThenSearchesAgain) {
    const int cliente = NovoCliente("LOJA D'AVILA");
    const int pedido = NovoPedido(cliente);
    const int visita = NovaVisita(cliente);
    TfrmSincronizacao& tela = Abrir();
    // A tap on the tile's card toggles its box: the visit stays out.
    tela.SincronizacaoItens()[2]->background()->Click();
    ASSERT_FALSE(tela.SincronizacaoItens()[2]->Sincronizar());

    // Execute comes back with the question still open; nothing is queued until Responder presses a
    // button.
    tela.acSincronizar()->Execute(nullptr);
    EXPECT_EQ(Mensagens(), QStringList{TfrmSincronizacao::PerguntaEnviar});
    ASSERT_TRUE(Responder("Sim"));

    EXPECT_EQ(Mensagens(), QStringList{TfrmSincronizacao::RegistrosEmFila});
    // Three records were listed and one was unticked, which leaves two rows: the customer and the
    // order.
    EXPECT_EQ(Linhas(), 2);
    // In SQLite a NULL operand makes the whole || expression NULL, so this single comparison also
    // proves that none of the five columns was left empty of a value.
    EXPECT_EQ(Valor("SELECT nome || '|' || situacao || '|' || lido || '|' || msg_notificacao || '|' || "
                    "titulo_notificacao FROM protocolo WHERE tipo = 'C'")
                  .toString(),
              QString("LOJA D'AVILA (11222333000181)|A|0|Sincronizando.|Cliente %1").arg(cliente));
    // Queuing moves the order from 'A' to 'E'. The unticked visit keeps 'A', which is why the
    // repeated search finds it alone.
    EXPECT_EQ(Valor("SELECT situacao FROM pedido WHERE codigo = :c", {{"c", pedido}}).toString(), "E");
    EXPECT_EQ(Valor("SELECT situacao FROM visita WHERE codigo = :c", {{"c", visita}}).toString(), "A");
    EXPECT_EQ(Titulos(), QStringList{QString("VISITA %1").arg(visita)});
}

TEST_F(SincronizacaoTest, NoLeavesEverythingAndNoTickWritesNothingButStillSaysQueued) {
    // Gives two pending records, the customer and its order, both ticked when the window opens.
    NovoPedido(NovoCliente("LOJA"));
    TfrmSincronizacao& tela = Abrir();
    tela.acSincronizar()->Execute(nullptr);
    ASSERT_TRUE(Responder("Não"));
    EXPECT_EQ(Linhas(), 0);
    EXPECT_TRUE(Mensagens().isEmpty());

    // With the ticks gone, "Sim" still ends in the queued message, but the count of rows stays at
    // 0.
    tela.acNenhum()->Execute(nullptr);
    EXPECT_FALSE(tela.SincronizacaoItens()[0]->Sincronizar());
    tela.acSincronizar()->Execute(nullptr);
    ASSERT_TRUE(Responder("Sim"));
    EXPECT_EQ(Mensagens(), QStringList{TfrmSincronizacao::RegistrosEmFila});
    EXPECT_EQ(Linhas(), 0);
    tela.acTodos()->Execute(nullptr);
    EXPECT_TRUE(tela.SincronizacaoItens()[0]->Sincronizar());
}

TEST_F(SincronizacaoTest, ARecordThatCannotBeQueuedStopsTheRunKeepsTheOnesBeforeAndListsTheRestAgain) {
    const int primeiro = NovoCliente("PRIMEIRO");
    const int segundo = NovoCliente("SEGUNDO");
    const int terceiro = NovoCliente("TERCEIRO");
    // The trigger makes the second customer's update fail inside SQLite. Its key goes in with
    // arg() because a trigger's body cannot hold bound parameters.
    Empresa().ExecSQL(QString("CREATE TRIGGER recusa BEFORE UPDATE ON cliente WHEN new.codigo = %1 "
                              "BEGIN SELECT raise(ABORT, 'disco cheio'); END")
                          .arg(segundo));
    TfrmSincronizacao& tela = Abrir();
    // Called directly, the run starts without the question, so the only message is the one about
    // the failure.
    tela.Sincronizar();

    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_TRUE(Mensagens()[0].startsWith("Não foi possível colocar os registros em fila de sincronização"));
    // The failing record left neither a row nor a changed state; the one after it was not tried.
    EXPECT_EQ(Valor("SELECT group_concat(chave) FROM protocolo").toString(), QString::number(primeiro));
    EXPECT_EQ(Valor("SELECT situacao FROM cliente WHERE codigo = :c", {{"c", segundo}}).toString(), "A");
    // The first customer is gone from the list because it stayed queued; the failure did not undo
    // it.
    EXPECT_EQ(Titulos(),
              (QStringList{QString("CLIENTE %1").arg(segundo), QString("CLIENTE %1").arg(terceiro)}));
}

TEST_F(SincronizacaoTest, NothingPendingShowsTheNoResultTextWithoutDots) {
    TfrmSincronizacao& tela = Abrir();
    EXPECT_TRUE(tela.lblNenhumResultado()->Visible());
    EXPECT_EQ(tela.lblNenhumResultado()->Text(), TfrmFila::NenhumResultado);
    EXPECT_TRUE(tela.SincronizacaoItens().isEmpty());
}

TEST_F(SincronizacaoTest, TurningTheTabletChangesHowManyTilesAPageHoldsAndTheDotsFollow) {
    const int cliente = NovoCliente("LOJA");
    // Fourteen orders and their customer make 15 tiles, enough to need more than one page in
    // landscape, as the comparison below requires.
    for (int i = 0; i < 14; ++i)
        NovoPedido(cliente);
    TfrmSincronizacao& tela = Abrir();
    tela.SetClientSize(1280, 727);
    Processar();
    const int paisagem = tela.pgItens()->PageCount();
    EXPECT_EQ(tela.dotItens()->Pages(), paisagem);
    tela.SetClientSize(727, 1280);
    Processar();
    // Only the relation is checked, not a fixed number: portrait must fit more tiles on a page and
    // so need fewer pages, and the dots must show the new count.
    EXPECT_LT(tela.pgItens()->PageCount(), paisagem);
    EXPECT_EQ(tela.dotItens()->Pages(), tela.pgItens()->PageCount());
    EXPECT_EQ(tela.Orientation(), TFormOrientation::foVertical);
}

TEST_F(SincronizacaoTest, ClosingFreesTheWindowAndTheNextOpeningMakesAFreshOne) {
    Abrir();
    // Watches the first window apart from the global pointer, so the test can tell that the object
    // itself was destroyed and not merely forgotten.
    QPointer<TfrmSincronizacao> primeira = frmSincronizacao;
    primeira->acVoltar()->Execute(nullptr);
    Processar();
    EXPECT_TRUE(primeira.isNull());
    EXPECT_TRUE(frmSincronizacao.isNull());
    Abrir();
    EXPECT_FALSE(frmSincronizacao.isNull());
}

TEST_F(SincronizacaoTest, Picture) {
    const int cliente = NovoCliente("CALÇADOS D'AVILA LTDA");
    NovoPedido(cliente);
    NovoPedido(NovoCliente("LOJA DO PÉ"));
    NovaVisita(cliente);
    TfrmSincronizacao& tela = Abrir();
    // One tile is unticked, so the picture shows the box in both states.
    tela.SincronizacaoItens()[1]->setSincronizar(false);
    Fotografar(tela, "sincronizacao",
               {"CLIENTE", "PEDIDO", "VISITA",
                QString("Código: %1 - Nome: CALÇADOS D'AVILA LTDA").arg(cliente), "Num. Ped. Cliente"});
}

TEST_F(SincronizacaoTest, TheMainWindowsEntriesOpenBothWindows) {
    NovoPedido(NovoCliente("LOJA"));
    TTelasPrincipal telas;
    // Fills the main window's table of entries; the screens are then opened through it, without
    // naming their classes.
    LigarTelasSincronizacao(telas);
    AbrirTela(telas.AbrirSincronizacao);
    ASSERT_FALSE(frmSincronizacao.isNull());
    // The keys are written out as 1, so this relies on a database where no customer or order
    // existed before.
    EXPECT_EQ(Titulos(), (QStringList{"CLIENTE 1", "PEDIDO 1"}));
    // The last two values of the filter must arrive in the combo boxes, where they read
    // "Recebidos" and "Lidos".
    AbrirTela(telas.AbrirNotificacoes, TFiltroNotificacoes{QDate::currentDate(), QDate::currentDate(), 1, 1});
    ASSERT_FALSE(frmNotificacoes.isNull());
    EXPECT_EQ(frmNotificacoes->cbSituacao()->Text(), "Recebidos");
    EXPECT_EQ(frmNotificacoes->cbLido()->Text(), "Lidos");
    AbrirTela(telas.AtualizarNotificacoes);
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(SincronizacaoTest, QueuedRecordsThatKeepFailingAreListedWithTheirReasonAndCannotBeQueuedAgain) {
    // The customer is in state 'R' and so not pending, which leaves the first order as the only
    // record to tick.
    const int cliente = NovoCliente("LOJA D'AVILA", "R");
    const int pendente = NovoPedido(cliente);
    const int travado = NovoPedido(cliente, "E");
    const int linha = NovaLinha("P", travado, "A", "2026-12-17 20:00:00");
    const int visita = NovaVisita(cliente);
    NovaLinha("V", visita, "E", "2026-12-17 20:00:00"); // sent and waiting: nothing to say
    // Three failures with a reason and a time turn the waiting row into a failure tile. The
    // visit's row has none, so it appears in neither list.
    Empresa().ExecSQL("UPDATE protocolo SET nome = 'LOJA', falhas = 3, msg_falha = :m, data_falha = "
                      "'2026-12-17 21:05:00' WHERE codigo = :c",
                      {{"m", "Não foi possível conectar com 127.0.0.1:9: conexão recusada."}, {"c", linha}});

    TfrmSincronizacao& tela = Abrir();

    EXPECT_EQ(Titulos(), QStringList{QString("PEDIDO %1").arg(pendente)});
    ASSERT_EQ(tela.FalhasEnvio().size(), 1);
    TFalhaEnvioItem& falha = *tela.FalhasEnvio()[0];
    EXPECT_EQ(falha.Titulo(), QString("PEDIDO %1 NÃO ENVIADO").arg(travado));
    EXPECT_EQ(falha.Mensagem(), "3 tentativas sem sucesso, a última em 17/12/2026 21:05: Não foi possível "
                                "conectar com 127.0.0.1:9: conexão recusada.");
    // The name comes from the queue row, set to 'LOJA' above, and not from the customer, who is
    // called "LOJA D'AVILA".
    EXPECT_EQ(falha.Falha().Nome, "LOJA");
    EXPECT_FALSE(tela.lblNenhumResultado()->Visible());
    // A tap tells the whole reason; the record is queued already and goes again by itself.
    falha.background()->Click();
    const QStringList mensagens = FecharMensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("conexão recusada")) << mensagens[0].toStdString();

    // Ticking everything reaches only the pending order. The stuck one must still have a single
    // row afterwards, while the pending one gains its first.
    tela.acTodos()->Execute(nullptr);
    tela.acSincronizar()->Execute(nullptr);
    ASSERT_TRUE(Responder("Sim"));
    FecharMensagens();
    EXPECT_EQ(Valor("SELECT count(*) FROM protocolo WHERE tipo = 'P' AND chave = :c", {{"c", travado}}).toInt(), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM protocolo WHERE tipo = 'P' AND chave = :c", {{"c", pendente}}).toInt(),
              1);
    // Searched again: the one just queued has not failed yet, the failing one stays.
    EXPECT_TRUE(Titulos().isEmpty());
    ASSERT_EQ(tela.FalhasEnvio().size(), 1);
    Fotografar(tela, "sincronizacao-falhas");
}
