/*
 * Checks the first fetch of a user's registration data after log-in, for the user types "P", "G"
 * and "R". The gateway's answers are scripted, ImportarRepres is started, and the pages reach
 * importers that insert them into a real company database, from which the configuration is then
 * checked. The fetch begins only once FecharMensagens has closed the notice, and goes on after the
 * call has returned. The catalogue callback is its last step, so the tests that expect success
 * wait for FCatalogo before they look at anything.
 */
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "server/uProgresso.h"
#include "tests/server/ServerTest.h"
#include "tests/support/ModuloGlobal.h"

namespace {

// The company database open in the global data module, and importers that write the pages into it.
class DmServicesRepresTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The base SetUp has to run first: FSincronia and FServices are used from here on and are
        // not created by this class.
        FGlobal = ModuloGlobalComBanco(*FSincronia, "kq11222333000181f1.db");
        // A marker row with a code that no page delivers. If it is still there after a fetch, the
        // table was not emptied.
        Banco().ExecSQL("insert into representante (codigo, nome, cnpj) values (99, 'ANTIGO', '0')");
        FServices->Importadores.ImportarPreposto = [this](const TJSONArray& pagina) {
            for (int i = 0; i < pagina.length(); ++i) {
                const TJSONObject* p = pagina.getJSONObject(i);
                Banco().ExecSQL(
                    "insert into preposto (codigo, nome, cnpj, representante, comissfat, comissrec) "
                    "values (:c, :n, :cnpj, :r, 2, 1)",
                    {{"c", p->getInt("COD_RE")},
                     {"n", p->getString("NOME_RE")},
                     {"cnpj", p->getString("CNPJ_RE")},
                     {"r", p->getInt("CODIDENTIFIC_RE")}});
            }
        };
        // The commissions are not in the page but fixed here; the 5 is what the first test expects
        // in FRepresentante.FComissFat.
        FServices->Importadores.ImportarRepresentante = [this](const TJSONArray& pagina) {
            for (int i = 0; i < pagina.length(); ++i) {
                const TJSONObject* r = pagina.getJSONObject(i);
                Banco().ExecSQL("insert into representante (codigo, nome, cnpj, comissfat, comissrec) "
                                "values (:c, :n, '2', 5, 3)",
                                {{"c", r->getInt("COD_RE")}, {"n", r->getString("NOME_RE")}});
            }
        };
        // Imports nothing and only counts, so that a test can tell that the chain reached its end.
        FServices->Importadores.ImportarCatalogo = [this] { ++FCatalogo; };
    }
    // The importers held by FServices write through FGlobal, so the services go before the module.
    void TearDown() override {
        FServices.reset();
        FGlobal.reset();
        ServerTest::TearDown();
    }

    TConnection& Banco() { return FGlobal->sqlConn().Connection(); }

    std::unique_ptr<TdmGlobal> FGlobal;
    int FCatalogo = 0;
};

} // namespace

TEST_F(DmServicesRepresTest, AnAgentsLogInFetchesTheAgentsThenTheirRepresentative) {
    Config().FTipoRepres = "P";
    FGateway.Answer("prepostos/contar", "{\"REGISTROS\":1}");
    FGateway.Answer(
        "prepostos/listar",
        "[{\"COD_RE\":\"5\",\"NOME_RE\":\"PREPOSTO UM\",\"CNPJ_RE\":\"1\",\"CODIDENTIFIC_RE\":\"7\"}]");
    FGateway.Answer("representante/contarrepres", "{\"REGISTROS\":1}");
    FGateway.Answer("representante/listarrepres", "[{\"COD_RE\":7,\"NOME_RE\":\"REPRESENTANTE SETE\"}]");

    FServices->ImportarRepres(5, "P", nullptr);
    EXPECT_TRUE(FGateway.Requests().isEmpty()); // nothing before the user has read the notice
    FecharMensagens();
    ASSERT_TRUE(EsperarAte([&] { return FCatalogo == 1; }));

    const TReceivedRequest contagem = FGateway.Requests("representante/contarrepres").first();
    // The second fetch is built from the first: 5 is the agent's own code, 7 the CODIDENTIFIC_RE
    // of the page that listed the agent.
    EXPECT_EQ(contagem.QueryValue("prep"), "5");
    EXPECT_EQ(contagem.QueryValue("repres"), "7");
    EXPECT_EQ(contagem.QueryValue("tipo"), "R");
    // This route is paged by 10 for an agent; the manager's log-in below asks the same route for
    // 200.
    EXPECT_EQ(FGateway.Requests("representante/listarrepres").first().QueryValue("pageSize"), "10");
    EXPECT_EQ(FGateway.Requests("prepostos/listar").first().QueryValue("pageSize"), "200");
    EXPECT_EQ(FGateway.Requests("prepostos/contar").first().QueryValue("sessao"), "3f2a9c1e-SESSAO-TESTE");

    const TConfig& config = Config();
    EXPECT_EQ(config.FPreposto.FCodigo, 5);
    EXPECT_EQ(config.FPreposto.FNome, "PREPOSTO UM");
    EXPECT_EQ(config.FPreposto.FResponsavel, 7);
    EXPECT_EQ(config.FPreposto.FTipo, "P");
    EXPECT_EQ(config.FRepresentante.FCodigo, 7);
    EXPECT_EQ(config.FRepresentante.FNome, "REPRESENTANTE SETE");
    EXPECT_DOUBLE_EQ(config.FRepresentante.FComissFat, 5);
    // The table is emptied before the pages go in.
    TQuery antigos(&Banco(), "select count(*) as n from representante where codigo = 99");
    antigos.Open();
    EXPECT_EQ(antigos.FieldByName("n").AsInteger(), 0);
    auto* estado = dynamic_cast<TProgressState*>(FServices->Progress());
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->Percent, "100%");
}

TEST_F(DmServicesRepresTest, AManagerLogInAsksForTheRepresentativeWhenThereAreAny) {
    // The simulated gateway's own list of one representative.
    Config().FTipoRepres = "G";

    FServices->ImportarRepres(3, "G", nullptr);
    FecharMensagens();
    ASSERT_TRUE(EsperarAte([&] { return FCatalogo == 1; }));
    EXPECT_EQ(Config().FGerente, 3);
    EXPECT_TRUE(FServices->ExibirRepresentantes);
    EXPECT_EQ(FGateway.Requests("representante/listarrepres").first().QueryValue("pageSize"), "200");
}

TEST_F(DmServicesRepresTest, AFailedFetchClosesTheProgressAndSaysSo) {
    FGateway.Refuse("representante/contarrepres");
    FServices->ImportarRepres(7, "R", nullptr);
    // Closes the opening notice and drops its text, so that the list gathered below holds the
    // failure message alone.
    FecharMensagens();
    QStringList mensagens;
    // The texts are kept inside the condition because closing a message uses it up: a second call
    // after the wait would find none.
    ASSERT_TRUE(EsperarAte([&] { return !(mensagens = FecharMensagens()).isEmpty(); }));
    EXPECT_EQ(mensagens,
              QStringList{"Falha ao buscar as informações no servidor. Verifique a conexão com a internet."});
    EXPECT_EQ(FServices->Progress(), nullptr);
    EXPECT_EQ(FCatalogo, 0);
}
