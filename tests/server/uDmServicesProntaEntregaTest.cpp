/*
 * Runs EnviarProntaEntrega against a simulated company gateway and checks what it leaves behind:
 * the answer given to its callback, the order's row in protocolo and the messages shown. A send
 * logs in, posts the order to protocolo/novoprotocolo and then polls pedidos/consultarprotocolo
 * for a decision. It needs this thread's events for its database work, so a test must wait with
 * EsperarAte and not block. The row's situacao tells how far the order got: R confirmed, F refused
 * at a poll, E or P still open for the background thread.
 */
#include "data/uPedido.h"
#include "data/uPedidoRefs.h"
#include "server/uTempos.h"
#include "tests/server/SincroniaTestBase.h"
#include "tools/simulated_servers/SimulatedProtocols.h"

#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <optional>

namespace {

class ProntaEntregaTest : public SincroniaTestBase {
protected:
    void SetUp() override {
        SincroniaTestBase::SetUp();
        Config().FRepresentante.FCodigo = 7;
        // The apostrophe is deliberate test data: a name pasted into SQL text without binding or
        // escaping would break the statement.
        FCliente = NovoCliente("LOJA D'AGUA", 31);
    }

    // Starts the send and runs this thread's events, which take its database work and messages, until its
    // outcome arrives.
    bool Enviar(TPedido& pedido) {
        // An optional keeps "no answer yet" apart from an answer of false, so the wait ends on
        // either outcome.
        std::optional<bool> resultado;
        QObject dono;
        FServices->EnviarProntaEntrega(pedido, nullptr, &dono, [&](bool aceito) { resultado = aceito; });
        EsperarAte([&] { return resultado.has_value(); }, 30000);
        // After 30 s without an answer this gives false, which looks like a refusal. The tests
        // that expect false therefore check the message as well.
        return resultado.value_or(false);
    }

    std::unique_ptr<TPedido> NovoPedidoProntaEntrega() {
        // The order has no code yet. EnviarProntaEntrega stores it and fills in FCodigo before it
        // returns, and the tests use that code to find its rows.
        auto pedido = std::make_unique<TPedido>(FSincronia.get());
        pedido->FCliente->FCodigo = FCliente;
        pedido->FCliente->FNome = "LOJA D'AGUA";
        pedido->FTabelaPreco->setCodigo(1);
        pedido->FCliente->FCNPJ = "11222333000181";
        pedido->FProntaEntrega = 1;
        return pedido;
    }

    // FGateway belongs to the base class, so it is already built when this initializer uses it.
    TSimulatedProtocols FProtocolos{FGateway};
    int FCliente = 0;
};

} // namespace

TEST_F(ProntaEntregaTest, AnOrderConfirmedAtTheThirdPollIsConfirmedAndUnread) {
    // Two polls are answered as pending and the third decides, which gives the 3 requests counted
    // below.
    FProtocolos.setPendentes(2);
    auto pedido = NovoPedidoProntaEntrega();
    EXPECT_TRUE(Enviar(*pedido));

    EXPECT_EQ(FecharMensagens(),
              QStringList{"Pedido de Pronta Entrega processado com sucesso.\n\rNúmero: 501"});
    const QVariantMap linha = Linha("E", pedido->FCodigo);
    EXPECT_EQ(linha.value("situacao"), "R");
    // The confirmed order stays unread (0) even though its message was shown; a refusal at the
    // poll is stored as read (1).
    EXPECT_EQ(Valor("SELECT lido FROM protocolo WHERE codigo = :c", {{"c", linha.value("codigo")}}).toInt(),
              0);
    EXPECT_EQ(linha.value("nome"), "LOJA D'AGUA (11222333000181)");
    EXPECT_EQ(linha.value("titulo_notificacao"), QString("Pronta Entrega %1").arg(pedido->FCodigo));
    EXPECT_EQ(linha.value("msg_notificacao"),
              "O pedido de pronta entrega foi processado com sucesso. O número do pedido é 501");
    EXPECT_EQ(Valor("SELECT numero FROM pedido WHERE codigo = :c", {{"c", pedido->FCodigo}}).toString(),
              "501");
    EXPECT_EQ(FGateway.Requests("pedidos/consultarprotocolo").size(), 3);
    const TReceivedRequest envio = FGateway.Requests("protocolo/novoprotocolo").first();
    EXPECT_EQ(envio.FormValue("operacao"), "INCLUIRPRONTAENTREGA_MOBILE");
    EXPECT_EQ(envio.FormValue("repres"), "7");
}

TEST_F(ProntaEntregaTest, AnOrderUndecidedAfterThirteenPollsIsLeftToTheBackgroundThread) {
    // 100 pending answers are far more than the 13 polls one send makes, so no decision can arrive
    // while it runs.
    FProtocolos.setPendentes(100);
    auto pedido = NovoPedidoProntaEntrega();
    // True covers an order that is still undecided, not just a confirmed one.
    EXPECT_TRUE(Enviar(*pedido));

    const QStringList mensagens = FecharMensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Pronta entrega em fila de validação na empresa."));
    EXPECT_EQ(Linha("E", pedido->FCodigo).value("situacao"), "E");
    EXPECT_EQ(FGateway.Requests("pedidos/consultarprotocolo").size(), 13);
}

TEST_F(ProntaEntregaTest, ARefusedOrderLeavesNoQueueRowAndIsRemovedByTheNextSend) {
    // The refusal answers the post of the order itself, before any poll, which is why no row is
    // left in protocolo. The order stays in pedido until the next send.
    FProtocolos.Recusar("INCLUIRPRONTAENTREGA_MOBILE", 3, "Estoque insuficiente");
    auto pedido = NovoPedidoProntaEntrega();
    EXPECT_FALSE(Enviar(*pedido));
    EXPECT_EQ(FecharMensagens(), QStringList{"Estoque insuficiente"});
    const int recusado = pedido->FCodigo;
    EXPECT_TRUE(Linha("E", recusado).isEmpty());
    // Adds a dependent row by hand, so the clean-up is seen to cover pedidoparcelas as well as
    // pedido.
    Empresa().ExecSQL("INSERT INTO pedidoparcelas (pedido, dias) VALUES (:p, 30)", {{"p", recusado}});

    auto outro = NovoPedidoProntaEntrega();
    // The result is ignored because the clean-up done by this send is what matters, whatever
    // becomes of the new order.
    Enviar(*outro);
    FecharMensagens();
    EXPECT_EQ(Valor("SELECT count(*) FROM pedido WHERE codigo = :c", {{"c", recusado}}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM pedidoparcelas WHERE pedido = :c", {{"c", recusado}}).toInt(), 0);
}

TEST_F(ProntaEntregaTest, ARefusalAtThePollIsMarkedReadAndShown) {
    // Replaces the poll's answer alone. The post is still accepted, so this time a row exists and
    // ends as F.
    FGateway.Handle("pedidos/consultarprotocolo", [](const TReceivedRequest&) {
        return TRouteAnswer{200, "{\"codErro\":4,\"erro\":\"Item sem saldo\"}"};
    });
    auto pedido = NovoPedidoProntaEntrega();
    EXPECT_FALSE(Enviar(*pedido));
    EXPECT_EQ(FecharMensagens(),
              QStringList{"Falha ao gravar o pedido de Pronta entrega.\n\rItem sem saldo"});
    const QVariantMap linha = Linha("E", pedido->FCodigo);
    EXPECT_EQ(linha.value("situacao"), "F");
    EXPECT_EQ(Valor("SELECT lido FROM protocolo WHERE codigo = :c", {{"c", linha.value("codigo")}}).toInt(),
              1);
}

TEST_F(ProntaEntregaTest, NoSessionOrNoProtocolAnswerEndsWithTheirMessages) {
    // Pedidos is the number of attempts expected on the refused route: the login is tried once,
    // the post four times.
    const struct {
        QString Rota;
        QString Mensagem;
        int Pedidos;
    } casos[] = {
        {"sistema/login", "Falha ao conectar ao servidor da empresa, verifique sua conexão com a internet.",
         1},
        {"protocolo/novoprotocolo",
         "Falha na geração do protocolo de pronta entrega, verifique sua conexão com a internet.", 4},
    };
    for (const auto& caso : casos) {
        FGateway.ClearRequests();
        FGateway.Refuse(caso.Rota);
        auto pedido = NovoPedidoProntaEntrega();
        EXPECT_FALSE(Enviar(*pedido));
        EXPECT_EQ(FecharMensagens(), QStringList{caso.Mensagem});
        EXPECT_EQ(FGateway.Requests(caso.Rota).size(), caso.Pedidos);
        // Puts the route back to a working answer. Otherwise the refused login of the first case
        // would stop the second before it reached the post.
        FGateway.Answer(caso.Rota, caso.Rota == "sistema/login" ? "\"S\"" : "{}");
    }
}

TEST_F(ProntaEntregaTest, AnAcceptanceWithoutANumberPostsOnceAndKeepsTheOrderQueued) {
    using TNumero = TSimulatedProtocols::TNumero;
    // Three shapes of an answer that accepts the order without a usable number: field missing,
    // empty and zero. They must be treated alike.
    for (const TNumero forma : {TNumero::Ausente, TNumero::Vazio, TNumero::Zero}) {
        FGateway.ClearRequests();
        FProtocolos.setNumero(forma);
        auto pedido = NovoPedidoProntaEntrega();
        EXPECT_TRUE(Enviar(*pedido)) << int(forma);

        // The company has taken the order, so posting again could enter it twice. A post with no
        // answer, by contrast, is tried four times.
        EXPECT_EQ(FGateway.Requests("protocolo/novoprotocolo").size(), 1) << int(forma);
        const QStringList mensagens = FecharMensagens();
        ASSERT_EQ(mensagens.size(), 1) << int(forma);
        EXPECT_TRUE(mensagens[0].startsWith("Pronta entrega em fila de validação na empresa.")) << int(forma);
        const QVariantMap linha = Linha("E", pedido->FCodigo);
        EXPECT_EQ(linha.value("situacao").toString(), "E") << int(forma);
        // isValid is false when there is no value at all, so a stored 0 or empty text would fail
        // here.
        EXPECT_FALSE(linha.value("protocolo").isValid()) << int(forma);

        // The next send keeps the order the company holds.
        FProtocolos.setNumero(TNumero::Numero);
        auto outro = NovoPedidoProntaEntrega();
        Enviar(*outro);
        FecharMensagens();
        // A refused order is deleted by the next send, but this one was accepted and its row must
        // survive.
        EXPECT_EQ(Valor("SELECT count(*) FROM pedido WHERE codigo = :c", {{"c", pedido->FCodigo}}).toInt(), 1)
            << int(forma);
    }
}

TEST_F(ProntaEntregaTest, TheSendWorksOnItsOwnCopySoTheOrderMayGoWhileItRuns) {
    // Holds the post for 500 ms so that the order is freed while the send is still under way.
    FGateway.Stall("protocolo/novoprotocolo", 500);
    auto pedido = NovoPedidoProntaEntrega();
    std::optional<bool> resultado;
    QObject dono;
    FServices->EnviarProntaEntrega(*pedido, nullptr, &dono, [&](bool aceito) { resultado = aceito; });
    // Stored as a new order before the call returned, and then freed by its screen while the send runs.
    const int codigo = pedido->FCodigo;
    ASSERT_GT(codigo, 0);
    // The callback has not run inside the call; the outcome comes later through this thread's
    // events.
    EXPECT_FALSE(resultado);
    // From here on the send cannot read the caller's order. The code posted and the name stored,
    // both checked below, have to come from its own copy.
    pedido.reset();
    ASSERT_TRUE(EsperarAte([&] { return resultado.has_value(); }, 30000));
    EXPECT_TRUE(*resultado);
    FecharMensagens();
    EXPECT_EQ(CodigoEnviado(FGateway.Requests("protocolo/novoprotocolo").first().FormValue("envio")), codigo);
    const QVariantMap linha = Linha("E", codigo);
    EXPECT_EQ(linha.value("situacao"), "R");
    EXPECT_EQ(linha.value("nome"), "LOJA D'AGUA (11222333000181)");
}

TEST_F(ProntaEntregaTest, AModuleDestroyedDuringTheSendStopsItAtOnceAndLeavesTheOrderToTheThread) {
    // The poll would take 30 s to answer, so the 3 s limit below can be met only if destroying the
    // module abandons the request in progress.
    FGateway.Stall("pedidos/consultarprotocolo", 30000);
    auto pedido = NovoPedidoProntaEntrega();
    QObject dono;
    FServices->EnviarProntaEntrega(*pedido, nullptr, &dono, [](bool) {});
    // Waiting for the first poll ensures that the post has been accepted before the module goes.
    ASSERT_TRUE(
        EsperarAte([&] { return !FGateway.Requests("pedidos/consultarprotocolo").isEmpty(); }, 20000));

    QElapsedTimer relogio;
    relogio.start();
    FServices.reset();
    EXPECT_LT(relogio.elapsed(), 3000);
    // No task of the global pool may still be running after the module is gone, since it could use
    // members that no longer exist.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(1000));
    // Accepted by the company and being confirmed: the background thread's polls take it from here.
    EXPECT_EQ(Linha("E", pedido->FCodigo).value("situacao"), "P");
}
