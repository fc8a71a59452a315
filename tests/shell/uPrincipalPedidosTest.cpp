/*
 * Drives the main window's order actions over a freshly built demo database and checks which
 * orders reach the gallery, which messages appear and what is stored. An action that needs a
 * choice asks the registered pickers, which here only record the request and keep its callback;
 * the test then calls that callback with codes as text and the window carries on. New and restored
 * orders end up in FGalerias as pairs of gallery kind and order. Settings are written with
 * Configurar before the call they should affect, and FGalerias is cleared where a later count must
 * start from zero.
 */
#include "data/uPedidoItem.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Action.h"
#include "tests/shell/PrincipalFixture.h"
#include "tests/support/TempHome.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoPictures.h"

#include <QDir>

namespace {

// Built on first use and shared by the tests in this process, since the world itself is constant;
// what a test changes is the database that SetUp builds from it.
const TDemoWorld& Mundo() {
    static const TDemoWorld mundo(SmallDemoOptions());
    return mundo;
}

// Records what the main window asks of the pickers; the test answers in their place.
class TPesquisasGravadas final : public TPesquisasPrincipal {
public:
    // Keeps the callback without running it, so a test can look at the options first and answer
    // later, even several times. Only the latest callback is held: a second request replaces it,
    // while the options of both stay in the list.
    void PesquisarCliente(TControl*, const TOpcoesPesquisaCliente& opcoes, TEscolhaPesquisa ok) override {
        Clientes << opcoes;
        OKCliente = std::move(ok);
    }
    void PesquisarPedido(TControl*, const TOpcoesPesquisaPedido& opcoes, TEscolhaPesquisa ok) override {
        Pedidos << opcoes;
        OKPedido = std::move(ok);
    }
    void FecharCliente() override { ++Fechamentos; }
    void FecharPedido() override { ++Fechamentos; }

    QList<TOpcoesPesquisaCliente> Clientes;
    QList<TOpcoesPesquisaPedido> Pedidos;
    TEscolhaPesquisa OKCliente, OKPedido;
    int Fechamentos = 0;
};

// The main window over the demo world's first company, as its representative.
class PrincipalPedidosTest : public PrincipalFixture {
protected:
    void SetUp() override {
        PrincipalFixture::SetUp();
        const TDemoCompany& empresa = Mundo().Empresas().first();
        TDemoPictures imagens;
        QDir().mkpath(TestHome() + "banco");
        BuildDemoDatabase(Mundo(), empresa, imagens, TestHome() + "banco/demo.db");
        AbrirBanco("demo.db");
        Logar("R", 15);
        TConfig& config = FDM->FConfig;
        config.FRepresentante.FComissFat = 4;
        config.FRepresentante.FComissRec = 1.5;
        RegistrarPesquisasPrincipal(&FPesquisas);
        // Ordering by code makes FClientes[0], [1] and so on the same customers in each run. The
        // codes stay text because that is the form in which the pickers' callbacks take them.
        TQuery clientes(&Banco(), "select codigo from cliente order by codigo");
        for (clientes.Open(); !clientes.Eof(); clientes.Next())
            FClientes << clientes.FieldByName("codigo").AsString();
        // Every customer starts free to buy.
        Banco().ExecSQL("update cliente set bloq = 'N', bloqueado = 0");
    }
    // The registered pointer leads to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed and before the base class takes its own parts down.
    void TearDown() override {
        RegistrarPesquisasPrincipal(nullptr);
        PrincipalFixture::TearDown();
    }

    // Sets bloqueado to 1 whatever letter is given, so the cases that use it differ in bloq alone:
    // even 'N' is stored with bloqueado = 1.
    void Bloquear(const QString& cliente, const QString& bloq) {
        Banco().ExecSQL("update cliente set bloq = :bloq, bloqueado = 1 where codigo = :codigo",
                        {{"bloq", bloq}, {"codigo", cliente.toInt()}});
    }
    int Contar(const QString& sql) { return Banco().ExecSQLScalar(sql).toInt(); }
    // A new order of the first customer, through the window, saved as the gallery would.
    int GravarPedido() {
        // FGalerias must be empty on entry, or the count of one fails. The check is an EXPECT
        // because GoogleTest's ASSERT macros return without a value and so cannot be used in a
        // function returning int.
        FPrincipal->NovoPedido(FClientes.first(), TTipoGaleria::tgPedido);
        EXPECT_EQ(FGalerias.size(), 1u) << Mensagens().join(" | ").toStdString();
        TPedido& pedido = *FGalerias.back().second;
        // The lowest id gives the same price table in each run, and the copy test repeats this
        // query to check the table handed to the customer picker.
        pedido.FTabelaPreco->setCodigo(Banco().ExecSQLScalar("select min(id) from tabelapreco").toInt());
        pedido.FPrazoPagamento->setCodigo(
            Banco().ExecSQLScalar("select min(id) from prazopagamento").toInt());
        pedido.setTipoPedido("1");
        FDM->GravarPedido(pedido);
        return pedido.FCodigo;
    }

    TPesquisasGravadas FPesquisas;
    QStringList FClientes;
};

} // namespace

TEST_F(PrincipalPedidosTest, ANewOrderTakesTheLoggedUserTheCustomerAndTheCompanyDefaults) {
    Configurar("PEDVENDA", "TIPOPEDIDOPADRAO", "2");
    Configurar("PEDVENDA", "PRIORIDADE_PADRAO", "3");
    Configurar("PEDVENDA", "DTENTREGA_NDIAS_EMISSAO", "0");
    const int transportadora = Banco().ExecSQLScalar("select min(codigo) from transportadora").toInt();
    Configurar("PEDVENDA", "TRANSPORTADORA_PADRAO", QString::number(transportadora));
    FPrincipal->Acao("acPedidoNovo")->Execute(nullptr);
    ASSERT_EQ(FPesquisas.Clientes.size(), 1);
    EXPECT_FALSE(FPesquisas.Clientes[0].ListarBloqueados);
    EXPECT_FALSE(FPesquisas.Clientes[0].CheckList);
    // The same callback is answered twice: the empty choice yields the message, and the request
    // remains open for the valid code. The single closing counted at the end covers both answers.
    FPesquisas.OKCliente("");
    EXPECT_EQ(Mensagens(), QStringList{"É necessário selecionar um cliente para continuar."});
    FPesquisas.OKCliente(FClientes.first());
    ASSERT_EQ(FGalerias.size(), 1u) << Mensagens().join(" | ").toStdString();
    const auto& [tipo, pedido] = FGalerias.front();
    EXPECT_EQ(tipo, TTipoGaleria::tgPedido);
    EXPECT_EQ(pedido->FCliente->FCodigo, FClientes.first().toInt());
    EXPECT_EQ(pedido->FRepresentante->Codigo(), 15);
    EXPECT_EQ(pedido->FComissFat, 4);
    EXPECT_EQ(pedido->FComissRec, 1.5);
    EXPECT_EQ(pedido->FEmissao, QDate::currentDate());
    EXPECT_EQ(pedido->PrevisaoEntrega(), QDate::currentDate()); // 0 days after the issue
    EXPECT_EQ(pedido->TipoPedido(), "2");
    EXPECT_EQ(pedido->FPrioridade, "3");
    EXPECT_EQ(pedido->FTransportadora->Codigo(), transportadora);
    EXPECT_EQ(pedido->FProntaEntrega, 0);
    EXPECT_EQ(FPesquisas.Fechamentos, 1);
    EXPECT_FALSE(dmGlobal->sqlReferencias.IsEmpty());
}

TEST_F(PrincipalPedidosTest, AReadyStockOrderIsDueTodayWhenTheCompanySaysSo) {
    // The two calls differ only in the setting written between them: the first order falls due 10
    // days from today, the second, with validation set to 'N', today. The order of these lines
    // therefore matters.
    Configurar("PEDVENDA", "DTENTREGA_NDIAS_EMISSAO", "10");
    Configurar("PEDVENDA", "TIPOPEDIDOPADRAO", "2");
    Configurar("PEDVENDA", "TIPO_PRONTAENTREGA_PADRAO", "7");
    FPrincipal->NovoPedido(FClientes.first(), TTipoGaleria::tgProntaEntrega);
    Configurar("PEDVENDA", "VALIDAR_DTENTREGA_PRONTAENT", "N");
    FPrincipal->NovoPedido(FClientes.first(), TTipoGaleria::tgProntaEntrega);
    ASSERT_EQ(FGalerias.size(), 2u) << Mensagens().join(" | ").toStdString();
    EXPECT_EQ(FGalerias[0].second->PrevisaoEntrega(), QDate::currentDate().addDays(10));
    EXPECT_EQ(FGalerias[1].second->PrevisaoEntrega(), QDate::currentDate());
    for (const auto& [tipo, pedido] : FGalerias) {
        EXPECT_EQ(tipo, TTipoGaleria::tgProntaEntrega);
        EXPECT_EQ(pedido->FProntaEntrega, 1);
        EXPECT_EQ(pedido->FSituacao, "E");
        EXPECT_EQ(pedido->TipoPedido(), "7"); // the ready-stock kind wins
    }
}

TEST_F(PrincipalPedidosTest, BlockedCustomersFollowTheCompanysBlockRules) {
    // Travar is the company's setting, Bloq the customer's letter, Segue whether the gallery opens
    // and Aviso whether the warning appears. With 'S' and 'S' the order stops with a warning; with
    // 'N' and 'S' the warning appears but the order goes on. 'R' passes silently under both
    // settings, and an empty letter under 'S' counts as blocked.
    const struct {
        QString Travar, Bloq;
        bool Segue, Aviso;
    } casos[] = {{"S", "N", true, false}, {"S", "S", false, true}, {"S", "R", true, false},
                 {"S", "", false, true},  {"N", "S", true, true},  {"N", "R", true, false}};
    for (const auto& c : casos) {
        Configurar("SARVELINKO", "TRAVAR_PEDIDO_CLIENTE_BLOQ", c.Travar);
        Configurar("CADASTRO_CLIENTE", "VALIDAR_BLOQUEIO_CLIENTE", "N");
        Bloquear(FClientes.first(), c.Bloq);
        FGalerias.clear();
        FPrincipal->NovoPedido(FClientes.first(), TTipoGaleria::tgPedido);
        // The third case expects no warning right after the second produced one, so the check
        // relies on Mensagens() giving only what came since it was last read.
        const QStringList mensagens = Mensagens();
        EXPECT_EQ(FGalerias.size(), c.Segue ? 1u : 0u) << c.Travar.toStdString() << c.Bloq.toStdString();
        EXPECT_EQ(mensagens.contains("Este cliente está bloqueado."), c.Aviso)
            << c.Travar.toStdString() << c.Bloq.toStdString();
    }
}

TEST_F(PrincipalPedidosTest, CopyingAnOrderToThreeCustomersOneBlockedGivesTwoNewOrdersInA) {
    const int original = GravarPedido();
    ASSERT_GT(original, 0);
    Configurar("SARVELINKO", "TRAVAR_PEDIDO_CLIENTE_BLOQ", "S");
    Configurar("CADASTRO_CLIENTE", "VALIDAR_BLOQUEIO_CLIENTE", "N");
    // The original belongs to FClientes[0]; copies are asked for [1], [2] and [3], and blocking
    // the middle one shows that the copying goes on past a refused customer.
    Bloquear(FClientes[2], "S");
    const QString bloqueado =
        Banco()
            .ExecSQLScalar("select nome from cliente where codigo = :c", {{"c", FClientes[2].toInt()}})
            .toString();

    FPrincipal->Acao("acPedidoCopiar")->Execute(nullptr);
    ASSERT_EQ(FPesquisas.Pedidos.size(), 1);
    EXPECT_TRUE(FPesquisas.Pedidos[0].Situacao.isEmpty()); // any state
    // Choosing the order does not copy yet: it leads to a second picker, for customers, with
    // several selectable and the original's price table passed along.
    FPesquisas.OKPedido(QString("'%1'").arg(original));
    ASSERT_EQ(FPesquisas.Clientes.size(), 1);
    EXPECT_TRUE(FPesquisas.Clientes[0].CheckList);
    EXPECT_EQ(FPesquisas.Clientes[0].TabPreco,
              Banco().ExecSQLScalar("select min(id) from tabelapreco").toInt());
    // An unfinished order waits for its restore; the copies leave it offered.
    const QString inacabado = "{\"CODIGO\":0}";
    FGlobal->updateCache("PEDIDO_RESTAURACAO", inacabado);
    FPesquisas.OKCliente(FClientes[1] + "," + FClientes[2] + "," + FClientes[3]);
    EXPECT_EQ(FGlobal->getCache("PEDIDO_RESTAURACAO", ""), inacabado);

    EXPECT_EQ(Mensagens(), QStringList{"O cliente " + bloqueado +
                                       " está bloqueado. O pedido não foi copiado para este cliente."});
    // Three customers less the blocked one leaves two. The count runs over the whole table with
    // only the original excluded, so it relies on no other unnumbered waiting order being there.
    EXPECT_EQ(Contar(QString("select count(*) from pedido where codigo <> %1 and situacao = 'A' and "
                             "prontaentrega = 0 and numero is null")
                         .arg(original)),
              2);
    // One order per customer rules out both copies landing on the same one, which the total of two
    // would not show.
    for (int i : {1, 3})
        EXPECT_EQ(Contar(QString("select count(*) from pedido where cliente = %1").arg(FClientes[i])), 1);
    EXPECT_EQ(Contar(QString("select count(*) from pedido where cliente = %1").arg(FClientes[2])), 0);
    // Each copy carries the original's items and instalments under codes of its own.
    const int itens = Contar(QString("select count(*) from pedidoitem where pedido = %1").arg(original));
    EXPECT_EQ(Contar("select count(*) from pedidoitem"), itens * 3);
}

TEST_F(PrincipalPedidosTest, EditingOpensTheChosenWaitingOrderInTheGallery) {
    const int pedido = GravarPedido();
    ASSERT_GT(pedido, 0);
    // GravarPedido left its new order in the list; without clearing it, the check that an empty
    // choice opens nothing would fail.
    FGalerias.clear();
    FPrincipal->Acao("acPedidoEditar")->Execute(nullptr);
    ASSERT_EQ(FPesquisas.Pedidos.size(), 1);
    EXPECT_EQ(FPesquisas.Pedidos[0].Situacao, "A");
    EXPECT_FALSE(FPesquisas.Pedidos[0].MultSelect);
    EXPECT_FALSE(FPesquisas.Pedidos[0].ExibirProntaEntrega);
    FPesquisas.OKPedido("");
    EXPECT_EQ(Mensagens(), QStringList{"É necessário selecionar um pedido para continuar."});
    EXPECT_TRUE(FGalerias.empty());
    // The pickers may hand the code back quoted, as they do for several.
    FPesquisas.OKPedido(QString("'%1'").arg(pedido));
    ASSERT_EQ(FGalerias.size(), 1u) << Mensagens().join(" | ").toStdString();
    EXPECT_EQ(FGalerias.front().first, TTipoGaleria::tgAlterarPedido);
    EXPECT_EQ(FGalerias.front().second->FCodigo, pedido);
    EXPECT_EQ(FGalerias.front().second->FCliente->FCodigo, FClientes.first().toInt());
}

TEST_F(PrincipalPedidosTest, AnUnfinishedOrderIsOfferedBackAndRefusingItBeforeANewOneEmptiesTheCache) {
    FPrincipal->NovoPedido(FClientes.first(), TTipoGaleria::tgPedido);
    ASSERT_EQ(FGalerias.size(), 1u);
    FGlobal->updateCache("PEDIDO_RESTAURACAO", FGalerias.front().second->toJSON(true));
    FGalerias.clear();

    FPrincipal->VerificarCachePedido(false);
    ASSERT_TRUE(Responder("Existe um pedido que não foi concluído", "Sim"));
    ASSERT_EQ(FGalerias.size(), 1u) << Mensagens().join(" | ").toStdString();
    EXPECT_EQ(FGalerias.front().first, TTipoGaleria::tgPedido);
    EXPECT_EQ(FGalerias.front().second->FCliente->FCodigo, FClientes.first().toInt());

    // "Inserir" with the cache: No, then Yes, empties it and opens the customer picker.
    FPrincipal->Acao("acPedidoNovo")->Execute(nullptr);
    // The picker has to wait for both answers; it opens only after the second, when the cache has
    // been emptied.
    EXPECT_TRUE(FPesquisas.Clientes.isEmpty());
    ASSERT_TRUE(Responder("Existe um pedido que não foi concluído", "Não"));
    ASSERT_TRUE(Responder("Ao criar um novo pedido", "Sim"));
    EXPECT_EQ(FGlobal->getCache("PEDIDO_RESTAURACAO", ""), "");
    EXPECT_EQ(FPesquisas.Clientes.size(), 1);

    // A cache that is no order fails with the system's message and opens nothing.
    FGlobal->updateCache("PEDIDO_RESTAURACAO", "{quebrado");
    FGalerias.clear();
    FPrincipal->VerificarCachePedido(false);
    ASSERT_TRUE(Responder("Existe um pedido que não foi concluído", "Sim"));
    EXPECT_EQ(Mensagens(), QStringList{"Falha ao restaurar o pedido"});
    EXPECT_TRUE(FGalerias.empty());
    EXPECT_FALSE(FPrincipal->RestaurarPedido(""));
}
