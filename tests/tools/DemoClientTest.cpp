// The application's own server link against the demo world: both sides of every exchange meet.

#include "data/uDMSincronia.h"
#include "platform/db/Connection.h"
#include "platform/sys/DataFolder.h"
#include "server/uConfigManutencao.h"
#include "server/uConsulta.h"
#include "server/uDmServices.h"
#include "server/uTempos.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/tools/DemoFixture.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the application's synchronisation and service modules against two simulated servers that
// answer from the small demo world. SetUp points the configuration at them before the services are
// made, and TearDown takes the modules down in the opposite order.
class DemoClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short waits, so that a failed attempt does not hold the test up.
        TemposServidor.EsperaTentativa = 5;
        TemposServidor.EsperaFalha = 5;
        FSincronia = std::make_unique<TdmSincronia>();
        // The global pointer must name this module while the services live; TearDown clears it
        // before the module goes.
        dmSincronia = FSincronia.get();
        FSincronia->FConfig.FZundorGateway = FDemo.CentralURL();
        FSincronia->FConfig.FFabricaGateway = FDemo.GatewayURL(SmallDemoWorld().Empresas().first());
        FServices = std::make_unique<TdmServices>();
    }
    void TearDown() override {
        FServices.reset();
        // The condition is never true, so this waits out its whole limit, after the services are
        // gone but while the synchronisation module still exists for work that ends late.
        EsperarAte([] { return false; }, 50);
        dmSincronia = nullptr;
        FSincronia.reset();
    }
    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    // Declared after both servers, which it is built on, so it is destroyed before them.
    TDemoServers FDemo{SmallDemoWorld(), FCentral, FGateway};
    std::unique_ptr<TdmSincronia> FSincronia;
    std::unique_ptr<TdmServices> FServices;
};

} // namespace

TEST_F(DemoClientTest, TheDemoLogInIsAcceptedAndAWrongPasswordRefused) {
    const TDemoAccount& agencia = SmallDemoWorld().Contas().first();
    // The company list's stamp: the world's date and, after it, the gateway's port of this run.
    EXPECT_TRUE(FServices->CheckLogin(agencia.CNPJ, DemoPassword).startsWith("20250115093000-"));
    EXPECT_EQ(FServices->CheckLogin(agencia.CNPJ, "demo124"), "-1");
    // The refused attempt must not leave the client without a gateway session.
    EXPECT_FALSE(SessaoDoGateway(FServices->Request, ConfigAtual().getGatewayUtilizar()).isEmpty());
}

TEST_F(DemoClientTest, ThePagedClientReadsTheAgentOfTheDemoAccount) {
    TConsulta consulta(FDemo.GatewayURL(SmallDemoWorld().Empresas().first()));
    consulta.setMethod("prepostos");
    consulta.CountParams = {"repres=501", "tipo=P"};
    // The count and the pages take the same filter, so the total matches the rows read.
    consulta.PageParams = consulta.CountParams;
    QStringList paginas;
    bool falhou = false;
    // Paging starts from the log-in callback, so no page is asked for before the session exists.
    consulta.OnLogin = [&](TWebservice*) { consulta.run(200); };
    consulta.OnPageLoaded = [&](TConsulta*, const QString& data) { paginas << data; };
    consulta.OnFail = [&](TConsulta*) { falhou = true; };
    consulta.Login();
    // Ends on failure too, so a refusal shows at once instead of running into the time limit.
    ASSERT_TRUE(EsperarAte([&] { return falhou || !paginas.isEmpty(); }, 10000));
    EXPECT_FALSE(falhou);
    EXPECT_EQ(consulta.RecordCount(), 1);
    EXPECT_TRUE(paginas.first().contains("\"COD_RE\":\"501\"")) << paginas.first().toStdString();
}

TEST_F(DemoClientTest, ACopySentForAnalysisReachesTheDemoFileService) {
    const TConfigManutencao antes = ConfigManutencao();
    ConfigManutencao().ArquivosURL = FDemo.ArquivosURL();
    const QString banco = DataFolder::Banco() + "kq1f1.db";
    // The connection is a temporary that ends with this statement, so the test holds none of its
    // own on the file when the upload starts.
    TConnection(banco).ExecScript("create table t (a integer)");
    FServices->UploadDB(banco);
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }, 10000));
    ConfigManutencao() = antes;
    // The upload must not have left a message box open.
    EXPECT_EQ(FecharMensagens(), QStringList());
    const QList<TReceivedRequest> envios = FCentral.Requests("services/analise.php");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].FormValue("nome"), "kq1f1.db");
}
