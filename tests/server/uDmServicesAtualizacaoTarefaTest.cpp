// The catalogue update's task beside the screens: it works on connections of its own while the
// user-interface thread keeps reading the company, and every request it makes takes the proxy.

#include "library/uProxyConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/server/CatalogoTest.h"
#include "tools/simulated_servers/SimulatedProxy.h"

namespace {

class DmServicesAtualizacaoTarefaTest : public CatalogoTest {
protected:
    void TearDown() override {
        // The proxy setting is shared by the whole process; left on, it would send later tests to
        // a proxy that no longer exists.
        ProxyConfig = TProxyConfig();
        CatalogoTest::TearDown();
    }

    // The main window's count of orders waiting to be sent, on the screens' own query.
    int ContarPedidosAguardando() {
        // This is the module's own query object, not a copy. It is closed and reopened so that
        // each call runs the count again, and closed at the end so that no read stays open on the
        // database while the import writes.
        TQuery& q = FGlobal->sqlTotalizaAvisos;
        q.Close();
        q.Open();
        const int pedidos = q.FieldByName("qtde").AsInteger();
        q.Close();
        return pedidos;
    }
};

} // namespace

TEST_F(DmServicesAtualizacaoTarefaTest, TheScreensKeepCountingWaitingOrdersWhileAnUpdateImports) {
    Selecionar(Empresa(1));
    // The order names customer 1 and price table 1 before the import has filled those tables, so
    // foreign keys are off just for this insert.
    Banco().ExecSQL("PRAGMA foreign_keys = OFF");
    Banco().ExecSQL(
        "insert into pedido (codigo, cliente, situacao, prontaentrega, tipo, tabelapreco, prazopagamento, "
        "quantidadetotal, valortotal) values (1, 1, 'A', 0, '1', 1, 1, 0, 0)");
    Banco().ExecSQL("PRAGMA foreign_keys = ON");

    const int antes = FFim;
    // Started directly instead of through Importar, because the wait itself has to run the
    // screens' query on every turn.
    FServices->ImportarCatalogo(nullptr);
    int contagens = 0;
    bool sempreUm = true;
    ASSERT_TRUE(EsperarAte(
        [&] {
            // The count stands on the left of && so that the query still runs after a wrong
            // result; the other way round, one mismatch would stop the reading for the rest of the
            // import.
            sempreUm = ContarPedidosAguardando() == 1 && sempreUm;
            ++contagens;
            return FFim > antes && !FServices->Atualizando();
        },
        60000));

    EXPECT_TRUE(FSucesso);
    EXPECT_TRUE(sempreUm);
    // More than ten turns show that the user-interface thread was not blocked until the import
    // ended.
    EXPECT_GT(contagens, 10);
    EXPECT_GT(Banco().ExecSQLScalar("select count(*) from referencia").toInt(), 0);
    EXPECT_NE(FServices->DataAtualizacao("referencia"), "");
}

TEST_F(DmServicesAtualizacaoTarefaTest, EveryRequestOfAWholeUpdatePassesThroughTheProxy) {
    TSimulatedProxy proxy("agencia", "proxy-segredo");
    LigarProxy(proxy.Port(), "agencia", "proxy-segredo", true);
    // As the log-in leaves the module's shared request.
    ApplyProxyConfig(FServices->Request);
    Selecionar(Empresa(1));
    // Both servers start from empty records, like the new proxy, so the totals compared below
    // cover the same requests.
    FCentral.ClearRequests();
    FGateway.ClearRequests();

    ASSERT_TRUE(Importar());
    EXPECT_TRUE(FSucesso);

    // Counted at the servers' end: a request that went round the proxy would be recorded here but
    // not in Forwarded, for example 12 against 11.
    const qsizetype recebidos = FCentral.Requests().size() + FGateway.Requests().size();
    EXPECT_GT(FGateway.Requests("arquivos/download_database.php").size(), 0);
    EXPECT_GT(FGateway.Requests("arquivos/download.php").size(), 0);
    EXPECT_EQ(proxy.Forwarded().size(), recebidos);
    // Basic authentication sends user and password joined by a colon in base64, and each header
    // the proxy recorded must be exactly this.
    const QByteArray credenciais = "Basic " + QByteArray("agencia:proxy-segredo").toBase64();
    for (const QByteArray& autorizacao : proxy.Authorizations())
        EXPECT_EQ(autorizacao, credenciais);
}

TEST_F(DmServicesAtualizacaoTarefaTest, AWholeDatabaseDownloadPassesThroughTheProxyToo) {
    TSimulatedProxy proxy("agencia", "proxy-segredo");
    LigarProxy(proxy.Port(), "agencia", "proxy-segredo", false);
    // Mode 0 selects the whole-database route, unlike the table-by-table update above. This time
    // the setting does not say that the proxy asks for a password, and only the totals are
    // compared.
    Selecionar(Empresa(0));
    FCentral.ClearRequests();
    FGateway.ClearRequests();

    ASSERT_TRUE(Importar());
    EXPECT_TRUE(FSucesso);
    EXPECT_GT(FGateway.Requests("arquivos/download_database.php").size(), 0);
    EXPECT_EQ(proxy.Forwarded().size(), FCentral.Requests().size() + FGateway.Requests().size());
}
