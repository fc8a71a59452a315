// The main window's timers keep reading the selected company while a background task works on it:
// the catalogue update and a maintenance transfer each use connections of their own, so the window's
// connection never crosses threads (the connections' own check fails the test if it did).

#include "data/uDMSincronia.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "server/uConfigManutencao.h"
#include "server/uDmServices.h"
#include "server/uTempos.h"
#include "tests/shell/PrincipalFixture.h"
#include "tests/support/Esperas.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/demo_world/DemoWorld.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QTimer>

namespace {

class PrincipalTarefasTest : public PrincipalFixture {
protected:
    void SetUp() override {
        PrincipalFixture::SetUp();
        TemposServidor.EsperaConstrucao = 5;
        TemposServidor.EsperaParte = 1;
        TemposServidor.EsperaImagem = 1;
        FDemo = std::make_unique<TDemoServers>(Mundo(), FCentral, FGateway);
        FServices = std::make_unique<TdmServices>();
        FServices->AoTerminarCatalogo = [this](bool sucesso) {
            ++FFim;
            FSucesso = sucesso;
        };
        Selecionar();
        // The banners' refresh as often as the event loop allows.
        auto* timer = FPrincipal->findChild<QTimer*>("timerUpdate");
        ASSERT_NE(timer, nullptr);
        QObject::connect(timer, &QTimer::timeout, timer, [this] { ++FAtualizacoesTela; });
        timer->start(1);
    }
    void TearDown() override {
        FServices.reset();
        FDemo.reset();
        TemposServidor.EsperaConstrucao = 2000;
        TemposServidor.EsperaParte = 1000;
        TemposServidor.EsperaImagem = 1500;
        ConfigManutencao().ArquivosURL.clear();
        PrincipalFixture::TearDown();
    }

    static const TDemoWorld& Mundo() {
        static const TDemoWorld mundo(SmallDemoOptions());
        return mundo;
    }
    static const TDemoCompany& Empresa() {
        for (const TDemoCompany& empresa : Mundo().Empresas())
            if (empresa.Download == 1)
                return empresa;
        throw std::logic_error("demo world without a company updated by tables");
    }

    // The demo company as the company selection leaves it, with one order waiting to be sent.
    void Selecionar() {
        const TDemoAccount& conta = Mundo().Contas().first();
        const QString banco = QString("kq%1f%2.db").arg(conta.CNPJ).arg(Empresa().Codigo);
        FGlobal->sqlGerenciador().Connection().ExecSQL(
            "insert or replace into fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, webservice, "
            "tipo, caminhobanco, inativo, sarvelinko, download, atualizando) values (:codigo, :nome, :repres, "
            "'REP', :webservice, 'R', :banco, 0, 2, 1, 0)",
            {{"codigo", Empresa().Codigo},
             {"nome", Empresa().Nome},
             {"repres", conta.CodigoFabrica.toInt()},
             {"webservice", FDemo->GatewayURL(Empresa())},
             {"banco", banco}});
        FGlobal->setUsuario(conta.CNPJ);
        FGlobal->setSelectedDB(QString::number(Empresa().Codigo));
        AbrirBanco(banco);
        Configurar("DATABASE", "ATUALIZADO", "S");
        InserirPedidoAguardando(1);
        TConfig& config = FDM->FConfig;
        config.FFabricaGateway = FDemo->GatewayURL(Empresa());
        config.FZundorGateway = FDemo->CentralURL();
        config.FVersaoApp = "2.0.30";
        Logar("R", conta.CodigoFabrica.toInt());
    }

    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    std::unique_ptr<TDemoServers> FDemo;
    std::unique_ptr<TdmServices> FServices;
    int FFim = 0;
    bool FSucesso = false;
    int FAtualizacoesTela = 0;
};

} // namespace

TEST_F(PrincipalTarefasTest, TheCatalogueUpdateImportsWhileTheWindowCountsItsBanners) {
    FServices->ImportarCatalogo(FPrincipal);
    ASSERT_TRUE(EsperarAte([&] { return FFim == 1 && !FServices->Atualizando(); }, 60000));
    EXPECT_TRUE(FSucesso);
    EXPECT_GT(FAtualizacoesTela, 10);
    EXPECT_GT(Banco().ExecSQLScalar("select count(*) from referencia").toInt(), 0);
    EXPECT_EQ(Banco().ExecSQLScalar("select count(*) from pedido where situacao = 'A'").toInt(), 1);
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(PrincipalTarefasTest, AMaintenanceTransferSendsTheDatabaseWhileTheWindowCountsItsBanners) {
    ConfigManutencao().ArquivosURL = FDemo->ArquivosURL();
    const int antes = FAtualizacoesTela;
    FServices->UploadDB(FGlobal->Database());
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }, 30000));
    EXPECT_GT(FAtualizacoesTela, antes);
    const QList<TReceivedRequest> envios = FCentral.Requests("services/analise.php") +
                                           FGateway.Requests("services/analise.php");
    EXPECT_EQ(envios.size(), 1);
    EXPECT_TRUE(Mensagens().isEmpty());
}
