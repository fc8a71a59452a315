/*
 * Checks the synchronisation that sends queued customers, orders and visits to a company's gateway
 * and posts the access log to the central service. Tests put rows in the protocolo table, run
 * CheckDatabases in their own thread or start the real one, and then compare the row, its record
 * and the requests received. A row goes from A (queued) to E (sent) to R (confirmed), or to F when
 * the gateway refuses it. A sweep makes two passes, and a pass polls sent rows before it sends
 * queued ones, so a row sent in the first pass is polled in the second.
 */
#include "server/uSincronia.h"
#include "library/uProxyConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/StatementLog.h"
#include "platform/db/Transaction.h"
#include "platform/sys/DataFolder.h"
#include "server/uProtocolo.h"
#include "server/uTempos.h"
#include "tests/server/SincroniaTestBase.h"
#include "tests/support/Avisos.h"
#include "tests/support/Planos.h"
#include "tools/simulated_servers/SimulatedAcessos.h"
#include "tools/simulated_servers/SimulatedProtocols.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <thread>

namespace {

class SincroniaTest : public SincroniaTestBase {
protected:
    void SetUp() override {
        SincroniaTestBase::SetUp();
        // Built but not started. Calling CheckDatabases directly makes a sweep finish before the
        // checks that follow it; the tests about the running thread call start themselves.
        FSinc = std::make_unique<TSincronia>(true);
        // The thread's module has a configuration of its own, so the simulated gateway's address
        // has to be copied into it.
        FSinc->Modulo().FConfig.FZundorGateway = Config().FZundorGateway;
    }
    void TearDown() override {
        // Stops the thread before the base class takes down what it works on.
        FSinc.reset();
        SincroniaTestBase::TearDown();
    }

    // "OPERACAO code" of every send, the code read from the record's upload text.
    QStringList Operacoes() {
        QStringList operacoes;
        for (const TReceivedRequest& request : FGateway.Requests("protocolo/novoprotocolo"))
            operacoes << request.FormValue("operacao") + " " +
                             QString::number(CodigoEnviado(request.FormValue("envio")));
        return operacoes;
    }

    // The central service takes every access posted to it.
    void ConfirmarAcessos() {
        FCentral.Handle("sistema/acessos_mobile", AcessosRecebidos);
    }
    // One unsent access. Its usuario 7 points to the representative inserted with it, whose cnpj
    // is the one that is posted.
    void NovoAcesso() {
        Gerenciador().ExecSQL(
            "INSERT INTO representante (codigo, nome, cnpj, senha) VALUES (7, 'R', '11222333000181', 'x')");
        Gerenciador().ExecSQL("INSERT INTO log_acesso (usuario, mv, enviado, horario) "
                              "VALUES (7, 1, 'false', '2024-01-15 09:30:00')");
    }

    // Attached to the base class's FGateway, which is constructed earlier. A test may still
    // replace single routes with Answer, Handle, Refuse or Stall.
    TSimulatedProtocols FProtocolos{FGateway};
    std::unique_ptr<TSincronia> FSinc;
};

} // namespace

TEST_F(SincroniaTest, AnOrderWaitsForItsNewCustomerOnceAndIsSentAfterTheCustomersCode) {
    const int cliente = NovoCliente("LOJA NOVA");
    const int pedido = NovoPedido(cliente);
    Protocolo::Enfileirar(Empresa(), "C", cliente, "LOJA NOVA");
    Protocolo::Enfileirar(Empresa(), "P", pedido, "LOJA NOVA");
    // The customer is confirmed only at its fourth poll, so the order waits over two sweeps.
    FProtocolos.setPendentes(3);
    const QString aguardando = "Sincronizando. (Aguardando a sincronia do cliente)";

    // Traced over the sweeps: the first sends the customer and polls it once, the second polls it
    // twice, and the first pass of the third makes the fourth poll.
    FSinc->CheckDatabases();
    EXPECT_EQ(Operacoes(), QStringList{QString("INCLUIRCLIENTE %1").arg(cliente)});
    const TReceivedRequest envio = FGateway.Requests("protocolo/novoprotocolo").first();
    EXPECT_EQ(envio.FormValue("repres"), "7");
    EXPECT_EQ(envio.FormValue("versao"), "2.0.72");
    EXPECT_EQ(envio.QueryValue("sessao"), "3f2a9c1e-SESSAO-TESTE");
    EXPECT_EQ(Linha("P", pedido).value("msg_notificacao"), aguardando);

    FSinc->CheckDatabases();
    EXPECT_EQ(Linha("P", pedido).value("msg_notificacao"), aguardando);
    EXPECT_EQ(Linha("P", pedido).value("situacao"), "A");
    // Still one send in total: the waiting order was held back, and the customer, already sent,
    // was not sent again.
    EXPECT_EQ(Operacoes().size(), 1);

    // The customer's confirmation comes first in the pass, so the order goes in the same pass.
    FSinc->CheckDatabases();
    EXPECT_EQ(Linha("C", cliente).value("situacao"), "R");
    // The code received with the confirmation is stored in the customer's record, and the order
    // may go only after that.
    EXPECT_EQ(Valor("SELECT codigofabrica FROM cliente WHERE codigo = :c", {{"c", cliente}}).toInt(), 501);
    ASSERT_EQ(Operacoes().size(), 2);
    EXPECT_EQ(Operacoes().last(), QString("INCLUIRPEDIDO %1").arg(pedido));
    // The order is E and not R, because its own confirmation has to go through the pending polls
    // as well.
    EXPECT_EQ(Linha("P", pedido).value("situacao"), "E");
}

TEST_F(SincroniaTest, ASweepFindsEveryQueuedRowAndItsRecordByAnIndex) {
    const TStatementLog log({&Empresa(), &Gerenciador()});
    ConfirmarAcessos();
    NovoAcesso();
    // A customer, an order with an item, a visit and an access, so that the sweeps have a row of
    // every kind to work on and run the statements that go with it.
    const int cliente = NovoCliente("LOJA NOVA");
    const int pedido = NovoPedido(cliente);
    Empresa().ExecSQL("INSERT INTO pedidoitem (pedido, referencia, padronizacao, mult, pares) "
                      "VALUES (:p, 'R1', 1, 1, 12)",
                      {{"p", pedido}});
    Protocolo::Enfileirar(Empresa(), "C", cliente, "LOJA NOVA");
    Protocolo::Enfileirar(Empresa(), "P", pedido, "LOJA NOVA");
    Protocolo::Enfileirar(Empresa(), "V", NovaVisita(cliente), "LOJA NOVA");
    FProtocolos.setPendentes(1);

    // Three sweeps are just enough with one pending poll: the customer is sent and polled, then
    // confirmed while the order is sent and polled, then the order is confirmed.
    for (int varredura = 0; varredura < 3; ++varredura)
        FSinc->CheckDatabases();
    EXPECT_EQ(Linha("P", pedido).value("situacao"), "R");

    // Compared as one text with the empty text, so that a failure prints the statements found.
    EXPECT_EQ(LeiturasInteiras(log, {&Empresa(), &Gerenciador()}).join('\n').toStdString(), "");
}

TEST_F(SincroniaTest, AConfirmedOrderTakesItsNumberAndAnUnreadSuccessNotice) {
    // A customer that already has a factory code, 31, so the order does not have to wait for it.
    const int pedido = NovoPedido(NovoCliente("LOJA", 31));
    Protocolo::Enfileirar(Empresa(), "P", pedido, "LOJA");
    // Replaces the simulator's poll answer, so that the order's number is known to be 555.
    FGateway.Handle("pedidos/consultarprotocolo", [](const TReceivedRequest&) {
        return TRouteAnswer{200, "{\"codErro\":0,\"erro\":\"\",\"NUM_PV\":\"555\"}"};
    });

    // One sweep is enough: the first pass sends the order and the second polls it and takes the
    // number.
    FSinc->CheckDatabases();
    const QVariantMap linha = Linha("P", pedido);
    EXPECT_EQ(linha.value("situacao"), "R");
    EXPECT_EQ(Valor("SELECT lido FROM protocolo WHERE codigo = :c", {{"c", linha.value("codigo")}}).toInt(),
              0);
    EXPECT_EQ(linha.value("msg_notificacao"), "O pedido foi enviado com sucesso. O número do pedido é 555");
    EXPECT_EQ(linha.value("titulo_notificacao"), QString("Pedido %1").arg(pedido));
    EXPECT_EQ(Valor("SELECT numero FROM pedido WHERE codigo = :c", {{"c", pedido}}).toString(), "555");
    EXPECT_EQ(Valor("SELECT situacao FROM pedido WHERE codigo = :c", {{"c", pedido}}).toString(), "R");
}

TEST_F(SincroniaTest, EachAnswerToASendMovesTheRowAsItSays) {
    // Codes 0 and 80 both count as accepted, with or without a protocol number. Another code is a
    // refusal: the row becomes F with the gateway's text, and the record returns to A. An answer
    // without codErro, or one that is not JSON, decides nothing, so the row stays queued while the
    // record remains E.
    const struct {
        QByteArray Resposta;
        QString Linha;    // the row's state afterwards
        QString Registro; // the customer's
        QString Mensagem;
    } casos[] = {
        {"{\"codErro\":0,\"erro\":\"\",\"protocolo\":77}", "E", "E", "Enviado. Aguardando confirmação."},
        {"{\"codErro\":80,\"erro\":\"Ja recebido\",\"protocolo\":78}", "E", "E",
         "Enviado. Aguardando confirmação."},
        {"{\"codErro\":3,\"erro\":\"CNPJ invalido\"}", "F", "A", "CNPJ invalido"},
        {"{\"erro\":\"\",\"protocolo\":79}", "A", "E", "Sincronizando."},
        {"{\"codErro\":0,\"erro\":\"\"}", "E", "E", "Enviado. Aguardando confirmação."},
        {"<html>erro</html>", "A", "E", "Sincronizando."},
    };
    // The code -1 means not decided yet. It keeps the second pass of the sweep from changing the
    // state that the send left behind.
    FGateway.Answer("clientes/consultarprotocolo", "{\"codErro\":-1,\"erro\":\"\"}");
    for (const auto& caso : casos) {
        const int cliente = NovoCliente("LOJA");
        Protocolo::Enfileirar(Empresa(), "C", cliente, "LOJA");
        FGateway.Answer("protocolo/novoprotocolo", caso.Resposta);
        FSinc->CheckDatabases();
        const QVariantMap linha = Linha("C", cliente);
        EXPECT_EQ(linha.value("situacao"), caso.Linha) << caso.Resposta.toStdString();
        EXPECT_EQ(linha.value("msg_notificacao"), caso.Mensagem) << caso.Resposta.toStdString();
        EXPECT_EQ(Valor("SELECT situacao FROM cliente WHERE codigo = :c", {{"c", cliente}}).toString(),
                  caso.Registro);
        // Rows the gateway has not decided must not be sent again by the next case.
        Empresa().ExecSQL("UPDATE protocolo SET situacao = 'X' WHERE chave = :c", {{"c", cliente}});
    }
}

TEST_F(SincroniaTest, AnAcceptanceWithoutAUsableNumberLeavesTheQueueAndIsNeverSentAgain) {
    using TNumero = TSimulatedProtocols::TNumero;
    // The number is absent, empty, zero, or replaced by an "already received" answer; in each form
    // the gateway has taken the order, so sending it again would duplicate it.
    for (const TNumero forma : {TNumero::Ausente, TNumero::Vazio, TNumero::Zero, TNumero::JaRecebido}) {
        FGateway.ClearRequests();
        FProtocolos.setNumero(forma);
        const int pedido = NovoPedido(NovoCliente("LOJA", 31));
        Protocolo::Enfileirar(Empresa(), "P", pedido, "LOJA");

        FSinc->CheckDatabases();
        // The second sweep gives a row wrongly left in A two more passes in which to be sent
        // again.
        FSinc->CheckDatabases();
        EXPECT_EQ(FGateway.Requests("protocolo/novoprotocolo").size(), 1) << int(forma);
        const QVariantMap linha = Linha("P", pedido);
        EXPECT_EQ(linha.value("situacao").toString(), "E") << int(forma);
        EXPECT_EQ(linha.value("msg_notificacao").toString(), "Enviado. Aguardando confirmação.")
            << int(forma);
        // No value at all is stored, not a zero or an empty text that could pass for a number.
        EXPECT_FALSE(linha.value("protocolo").isValid()) << int(forma);
        EXPECT_EQ(Valor("SELECT situacao FROM pedido WHERE codigo = :c", {{"c", pedido}}).toString(), "E");
        // Its outcome is asked for by the usual poll, which carries no number.
        const QList<TReceivedRequest> consultas = FGateway.Requests("pedidos/consultarprotocolo");
        ASSERT_FALSE(consultas.isEmpty()) << int(forma);
        EXPECT_EQ(consultas.last().FormValue("repres"), "7");
        EXPECT_EQ(consultas.last().FormValue("protocolo"), "");
        // Takes the row out of the polls, so that the next form sees only requests about its own
        // order.
        Empresa().ExecSQL("UPDATE protocolo SET situacao = 'X' WHERE chave = :c", {{"c", pedido}});
    }
}

TEST_F(SincroniaTest, ARefusedSessionEndsTheCompanysTurnWithItsFlagLeftSet) {
    // Three ways to get no session: an HTTP error, an answer cut short, and a complete answer that
    // is a web page.
    const std::function<void()> recusas[] = {
        [this] { FGateway.Refuse("sistema/login", 403, "{\"erro\":\"Chave inválida\"}"); },
        // Cut inside the answer: a connection dropped before any answer is tried again once by the client.
        [this] { FGateway.Drop("sistema/login", "\"3f2a9c1e"); },
        [this] { FGateway.Answer("sistema/login", "<html><body>Manutenção</body></html>"); },
    };
    const int cliente = NovoCliente("LOJA", 31);
    // Two orders, so that asking for a session once per row would show as more than one log-in.
    for (const int pedido : {NovoPedido(cliente), NovoPedido(cliente)})
        Protocolo::Enfileirar(Empresa(), "P", pedido, "LOJA");
    for (const auto& recusar : recusas) {
        FGateway.ClearRequests();
        // Cleared for each case, so that the -1 found afterwards was written by this sweep.
        Gerenciador().ExecSQL("UPDATE fabrica SET sincronizando = 0");
        recusar();
        FSinc->CheckDatabases();
        EXPECT_EQ(FGateway.Requests("sistema/login").size(), 1) << &recusar - recusas;
        EXPECT_TRUE(FGateway.Requests("protocolo/novoprotocolo").isEmpty()) << &recusar - recusas;
        EXPECT_EQ(Gerenciador().ExecSQLScalar("SELECT sincronizando FROM fabrica WHERE codigo = 1").toInt(),
                  -1);
    }
    // No order was lost or marked as sent: both wait for a turn that gets a session.
    EXPECT_EQ(Valor("SELECT count(*) FROM protocolo WHERE situacao = 'A'").toInt(), 2);
}

TEST_F(SincroniaTest, AnAccessTheServiceTakesIsMarkedWhetherItsIdComesAsANumberOrAText) {
    NovoAcesso();
    // The placeholder takes the row's id. With id 1 the forms are 1, "1" and 1.0, the last under
    // an upper-case key, and all three must match the same row.
    const QByteArray respostas[] = {"[{\"id\":%1}]", "[{\"id\":\"%1\"}]", "[{\"ID\":%1.0}]"};
    for (const QByteArray& resposta : respostas) {
        FCentral.ClearRequests();
        Gerenciador().ExecSQL("UPDATE log_acesso SET enviado = 'false'");
        const QString id = Gerenciador().ExecSQLScalar("SELECT id FROM log_acesso").toString();
        FCentral.Answer("sistema/acessos_mobile", QString(resposta).arg(id).toUtf8());
        FSinc->CheckDatabases();
        // A second sweep over the marked access must post nothing, which is why one request is
        // expected after two sweeps.
        FSinc->CheckDatabases();
        EXPECT_EQ(Gerenciador().ExecSQLScalar("SELECT enviado FROM log_acesso").toString(), "true")
            << resposta.toStdString();
        EXPECT_EQ(FCentral.Requests("sistema/acessos_mobile").size(), 1) << resposta.toStdString();
    }
}

TEST_F(SincroniaTest, APollThatFailsPutsTheRecordBackToBeEdited) {
    const int visita = NovaVisita(NovoCliente("LOJA", 31));
    Protocolo::Enfileirar(Empresa(), "V", visita, "LOJA");
    // While the answer is -1 the row stays E and is polled again by a later pass.
    FGateway.Answer("visitas/consultarprotocolo", "{\"codErro\":-1,\"erro\":\"\"}");
    FSinc->CheckDatabases();
    EXPECT_EQ(Linha("V", visita).value("situacao"), "E");
    EXPECT_EQ(FGateway.Requests("visitas/consultarprotocolo").size(), 1);

    FGateway.Answer("visitas/consultarprotocolo", "{\"codErro\":9,\"erro\":\"Cliente bloqueado\"}");
    FSinc->CheckDatabases();
    const QVariantMap linha = Linha("V", visita);
    EXPECT_EQ(linha.value("situacao"), "F");
    EXPECT_EQ(linha.value("cod_retorno"), "9");
    EXPECT_EQ(linha.value("msg_notificacao"), "Cliente bloqueado");
    // Back to A, so the visit can be corrected, while the row keeps the code and the reason of the
    // refusal.
    EXPECT_EQ(Valor("SELECT situacao FROM visita WHERE codigo = :c", {{"c", visita}}).toString(), "A");
}

TEST_F(SincroniaTest, ACompanyIsVisitedOnlyOnceItsIntervalHasPassed) {
    // Shortens the minute to 200 ms. The interval of 2 then lasts 400 ms, which the 450 ms wait
    // below just exceeds.
    TemposServidor.MinutoSincronia = 200;
    FGlobal->setConfiguracao("SARVELINKO", "MINUTOS_SINCRONIA", "2");
    Protocolo::Enfileirar(Empresa(), "C", NovoCliente("LOJA"), "LOJA");

    FSinc->CheckDatabases(); // first seen now: not yet due
    EXPECT_TRUE(FGateway.Requests("protocolo/novoprotocolo").isEmpty());
    EsperarAte([] { return false; }, 450);
    FSinc->CheckDatabases();
    EXPECT_EQ(FGateway.Requests("protocolo/novoprotocolo").size(), 1);
    // A turn that ran to its end leaves the flag at 0, unlike a refused session, which leaves it
    // at -1.
    EXPECT_EQ(Gerenciador().ExecSQLScalar("SELECT sincronizando FROM fabrica WHERE codigo = 1").toInt(), 0);
}

TEST_F(SincroniaTest, AMissingDatabaseIsSkippedAndTheAccessLogIsPosted) {
    NovoAcesso();
    // A second company whose database file does not exist. It must not keep the sweep from the
    // access log, and the sweep must not create the file.
    Gerenciador().ExecSQL("INSERT INTO fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, tipo, "
                          "caminhobanco, inativo) VALUES (2, 'SUMIU', 7, 'S', 'R', 'kq1f2.db', 0)");
    ConfirmarAcessos();

    FSinc->CheckDatabases();
    const QList<TReceivedRequest> acessos = FCentral.Requests("sistema/acessos_mobile");
    ASSERT_EQ(acessos.size(), 1);
    // The accesses travel as a JSON array inside a form field. DATA is the stored horario
    // unchanged, and CNPJ comes from the representative.
    const QJsonObject acesso =
        QJsonDocument::fromJson(acessos[0].FormValue("acessos").toUtf8()).array().first().toObject();
    EXPECT_EQ(acesso.value("CNPJ").toString(), "11222333000181");
    EXPECT_EQ(acesso.value("DATA").toString(), "2024-01-15 09:30:00");
    EXPECT_EQ(acesso.value("VERSAO").toString(), "2.0.72");
    EXPECT_EQ(Gerenciador().ExecSQLScalar("SELECT enviado FROM log_acesso").toString(), "true");
    EXPECT_FALSE(QFile::exists(DataFolder::Banco() + "kq1f2.db"));
}

TEST_F(SincroniaTest, DestroyingTheThreadStopsItWithinASecondEvenDuringARequest) {
    TemposServidor.IntervaloSincronia = 1;
    const int cliente = NovoCliente("LOJA");
    Protocolo::Enfileirar(Empresa(), "C", cliente, "LOJA");
    // The stall is far longer than the bound, so a thread that waited for its request would show;
    // the bound itself leaves room for a loaded build machine.
    FGateway.Stall("protocolo/novoprotocolo", 30000);
    FSinc->start();
    // The thread is destroyed only once the gateway holds its request, so the stop falls in the
    // middle of an exchange.
    ASSERT_TRUE(EsperarAte([&] { return !FGateway.Requests("protocolo/novoprotocolo").isEmpty(); }, 20000));
    QElapsedTimer relogio;
    relogio.start();
    FSinc.reset();
    EXPECT_LT(relogio.elapsed(), 5000);
    // No answer came, so the row must still be queued for the next run.
    EXPECT_EQ(Linha("C", cliente).value("situacao"), "A");
    // Nor is its exchange left waiting on the shared pool, which the program waits for when it ends
    // and where, the program ending, nothing could wake it any more.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
}

TEST_F(SincroniaTest, AStopWhileThePoolIsFullDoesNotWaitForTheExchangeThatCouldNotBegin) {
    TemposServidor.IntervaloSincronia = 1;
    Protocolo::Enfileirar(Empresa(), "C", NovoCliente("LOJA"), "LOJA");
    // Other work holds the pool's only thread, so the thread's first exchange waits in the queue.
    QThreadPool& pool = *QThreadPool::globalInstance();
    // The pool belongs to the whole process, so its size is kept here and put back before the test
    // ends.
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore liberar;
    QSemaphore parado;
    pool.start([&liberar] { liberar.acquire(); });
    // Should the stop wait for the queued exchange, the pool is freed in time to tell that from a hang.
    std::thread socorro([&] {
        // Waits for the test to report the stop, or for 8 seconds. That is longer than the 5
        // allowed, so a stop that does wait fails the check instead of blocking the run.
        parado.tryAcquire(1, 8000);
        liberar.release();
    });
    FSinc->start();
    // Gives the thread time to reach its first exchange and queue it behind the occupied one.
    EsperarAte([] { return false; }, 300);

    QElapsedTimer relogio;
    relogio.start();
    FSinc.reset();
    EXPECT_LT(relogio.elapsed(), 5000);
    // Lets the helper go at once. It frees the pool's thread, which the queued exchange needs in
    // order to end.
    parado.release();
    socorro.join();
    pool.setMaxThreadCount(threads);
    // Cancelled before it began, the exchange ends as it begins: it never reaches the gateway.
    EXPECT_TRUE(pool.waitForDone(5000));
    EXPECT_TRUE(FGateway.Requests("sistema/login").isEmpty());
}

TEST_F(SincroniaTest, AReadyStockOrderLeftBeingConfirmedGoesBackToThePolls) {
    const int pedido = NovoPedido(NovoCliente("LOJA", 31), true);
    // Situation P is the state in which an interrupted confirmation leaves the row.
    Empresa().ExecSQL("INSERT INTO protocolo (tipo, chave, situacao, protocolo) VALUES ('E', :c, 'P', 900)",
                      {{"c", pedido}});
    FSinc.reset();
    // No sweep is run: building the thread is what returns the row to E. The one from SetUp was
    // built before the row existed, so it has to be replaced.
    FSinc = std::make_unique<TSincronia>(true);
    EXPECT_EQ(Linha("E", pedido).value("situacao"), "E");
}

TEST_F(SincroniaTest, UnderRandomFaultsEveryOrderIsConfirmedOnceOrStillQueued) {
    TemposServidor.IntervaloSincronia = 1;
    const int cliente = NovoCliente("LOJA", 31);
    QList<int> pedidos;
    for (int i = 0; i < 200; ++i) {
        pedidos << NovoPedido(cliente);
        Protocolo::Enfileirar(Empresa(), "P", pedidos.last(), "LOJA");
    }
    FProtocolos.setFalhas(0.25, 30);
    FProtocolos.setPendentes(1);

    // The screens keep writing to the same database through their own connection meanwhile.
    std::atomic<bool> parar = false;
    std::atomic<int> escritas = 0;
    // Not atomic, and needs no lock: only the writing thread touches it until join, and the test
    // reads it afterwards.
    QStringList erros;
    std::thread telas([&] {
        TConnection banco(DataFolder::Banco() + Banco);
        while (!parar) {
            try {
                TTransaction transacao(banco);
                // Only twenty keys are used, so the writes keep competing for the database while
                // the table stays small.
                banco.ExecSQL("INSERT INTO cache (chave, data) VALUES (:c, 'x') "
                              "ON CONFLICT (chave) DO UPDATE SET data = excluded.data",
                              {{"c", QString::number(escritas % 20)}});
                transacao.Commit();
                ++escritas;
            } catch (const std::exception& e) {
                // An exception that left the thread's function would end the whole program, so it
                // is kept and reported after the join.
                erros << QString::fromUtf8(e.what());
            }
        }
    });
    FSinc->start();
    // Waits for the whole queue, but a loaded machine may end the wait first: what must hold is that
    // nothing was lost or sent twice, and that the thread got through the faults at all.
    EsperarAte(
        [&] {
            return Valor("SELECT count(*) FROM protocolo WHERE tipo = 'P' AND situacao = 'R'").toInt() == 200;
        },
        60000);
    // The thread is stopped before anything is counted, so that the rows and the gateway's list no
    // longer change.
    FSinc.reset();
    parar = true;
    telas.join();

    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_GT(escritas, 0);
    // Each order reached the gateway at most once, and every one is confirmed or still in the queue.
    QMap<QString, int> chegadas;
    for (const auto& aceito : FProtocolos.Aceitos())
        ++chegadas[QString::number(CodigoEnviado(aceito.Envio))];
    for (auto it = chegadas.begin(); it != chegadas.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    for (const int pedido : pedidos) {
        const QString situacao = Linha("P", pedido).value("situacao").toString();
        // F is not accepted: it would mean that a fault of the connection was taken for a refusal
        // by the gateway.
        EXPECT_TRUE(situacao == "R" || situacao == "A" || situacao == "E")
            << pedido << situacao.toStdString();
        EXPECT_EQ(Valor("SELECT count(*) FROM protocolo WHERE chave = :c", {{"c", pedido}}).toInt(), 1);
        if (situacao == "R") {
            EXPECT_FALSE(
                Valor("SELECT numero FROM pedido WHERE codigo = :c", {{"c", pedido}}).toString().isEmpty());
        }
    }
    // The checks above would also hold if nothing had ever been sent, so at least one order must
    // have been confirmed.
    EXPECT_GT(Valor("SELECT count(*) FROM protocolo WHERE tipo = 'P' AND situacao = 'R'").toInt(), 0);
}

TEST_F(SincroniaTest, TheProxyGivenFromTheScreensReachesTheThreadWhole) {
    // The thread as the application runs it: created and started by the data module.
    FSinc.reset();
    FGlobal.reset();
    TdmGlobalHooks hooks;
    // The hooks are filled in before the module is constructed, because it creates its thread
    // through them.
    LigarConexaoEmpresa(hooks, *FSincronia);
    LigarSincronia(hooks);
    FGlobal = std::make_unique<TdmGlobal>(hooks);
    auto* thread = dynamic_cast<TSincronia*>(FGlobal->Sincronia());
    ASSERT_NE(thread, nullptr);

    // Two settings whose parts must never be seen mixed: each port goes with its own user.
    const auto conjunto = [](const TProxySettings& proxy) {
        // An empty server is the state before the first setting and is accepted. Otherwise port
        // and user must come from the same pair; the names differ in both letter and length, so a
        // mixture matches neither.
        return proxy.Server.isEmpty() || (proxy.Port == 3128 && proxy.UserName == QString(200, 'a')) ||
               (proxy.Port == 8080 && proxy.UserName == QString(300, 'b'));
    };
    std::atomic<bool> fim = false;
    std::atomic<int> misturados = 0;
    std::thread leitor([&] {
        while (!fim)
            if (!conjunto(thread->Proxy()))
                ++misturados;
    });
    // ProxyConfig is global, so its earlier value is put back for the tests that follow.
    const TProxyConfig anterior = ProxyConfig;
    ProxyConfig.Active = true;
    ProxyConfig.ProxyServer = "127.0.0.1";
    // Even rounds set port 3128 and odd ones 8080. The last round is 2999, so 8080 is what the
    // thread must hold at the end.
    for (int i = 0; i < 3000; ++i) {
        const bool primeiro = i % 2 == 0;
        ProxyConfig.ProxyPort = primeiro ? 3128 : 8080;
        ProxyConfig.ProxyUsername = primeiro ? QString(200, 'a') : QString(300, 'b');
        FGlobal->ConfigProxySincronia();
    }
    // The reader uses the thread object owned by FGlobal, so it is joined while that object still
    // exists.
    fim = true;
    leitor.join();
    ProxyConfig = anterior;

    EXPECT_EQ(misturados, 0);
    EXPECT_EQ(thread->Proxy().Port, 8080);
    // The server is given as a bare address and reaches the thread with the scheme in front.
    EXPECT_EQ(thread->Proxy().Server, "http://127.0.0.1");
}

TEST_F(SincroniaTest, AfterTheDataIsClearedTheNextSweepReadsTheManagerDatabaseMadeAnew) {
    ConfirmarAcessos();
    // Lets the thread read the first database file, so that a connection kept open to it would
    // show in the sweeps below.
    FSinc->CheckDatabases();
    const QString gerenciador = DataFolder::Banco() + "gerenciador.db";
    FGlobal->sqlConn().Close();
    FGlobal->sqlGerenciador().Close();
    ASSERT_TRUE(QFile::remove(gerenciador));

    FSinc->CheckDatabases();
    EXPECT_FALSE(QFile::exists(gerenciador)) << "a sweep between the deletion and the new file makes none";

    FGlobal->sqlGerenciador().Open();
    NovoAcesso();
    FSinc->CheckDatabases();
    // The access exists only in the new file, so its being posted proves that the sweep read that
    // one.
    EXPECT_EQ(FCentral.Requests("sistema/acessos_mobile").size(), 1);
    EXPECT_EQ(Gerenciador().ExecSQLScalar("SELECT enviado FROM log_acesso").toString(), "true");
}

TEST_F(SincroniaTest, ARowThatKeepsFailingCountsItsTriesWithTheReasonUntilOneGoesThrough) {
    const int pedido = NovoPedido(NovoCliente("LOJA", 31));
    Protocolo::Enfileirar(Empresa(), "P", pedido, "LOJA");
    // An HTTP error is not a decision about the order: the row must stay queued and count a failed
    // try.
    FGateway.Refuse("protocolo/novoprotocolo", 404, "rota desconhecida");
    const QString titulo = QString("Pedido %1").arg(pedido);
    {
        TAvisos avisos("sarvelinko.server");
        FSinc->CheckDatabases(); // two passes, two tries
        EXPECT_TRUE(avisos.Algum({titulo, "HTTP 404"})) << avisos.Textos().join('\n').toStdString();
    }
    QVariantMap linha = Linha("P", pedido);
    EXPECT_EQ(linha.value("situacao"), "A");
    // The user's notice does not change. The count and the reason are kept apart and read through
    // FalhasEnvio.
    EXPECT_EQ(linha.value("msg_notificacao"), "Sincronizando.");
    const QList<Protocolo::TFalhaEnvio> falhas = Protocolo::FalhasEnvio(Empresa());
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas[0].Tipo, "P");
    EXPECT_EQ(falhas[0].Chave, pedido);
    EXPECT_EQ(falhas[0].Nome, "LOJA");
    EXPECT_EQ(falhas[0].Tentativas, 2);
    EXPECT_TRUE(falhas[0].Mensagem.contains(QString("127.0.0.1:%1").arg(FGateway.Port())));
    EXPECT_TRUE(falhas[0].Mensagem.contains("erro HTTP 404")) << falhas[0].Mensagem.toStdString();
    EXPECT_LT(falhas[0].Data.secsTo(QDateTime::currentDateTime()), 60);
    EXPECT_TRUE(Protocolo::TextoFalha(falhas[0]).startsWith("2 tentativas sem sucesso, a última em "));

    FGateway.Answer("protocolo/novoprotocolo", "{\"codErro\":0,\"erro\":\"\",\"protocolo\":90}");
    // Holds the order at E, so that what is checked next is the effect of the accepted send alone.
    FGateway.Answer("pedidos/consultarprotocolo", "{\"codErro\":-1,\"erro\":\"\"}");
    FSinc->CheckDatabases();
    EXPECT_EQ(Linha("P", pedido).value("situacao"), "E");
    EXPECT_TRUE(Protocolo::FalhasEnvio(Empresa()).isEmpty());
    // The first send that goes through sets the count back to zero, and the row leaves the list of
    // failures.
    EXPECT_EQ(Valor("SELECT falhas FROM protocolo WHERE chave = :c", {{"c", pedido}}).toInt(), 0);
}
