// The main window's timers keep reading the selected company while a background task works on it:
// the catalogue update, a maintenance transfer, the ready-stock send and the synchronisation thread each
// use connections of their own or hand their database steps to the window's thread, so the window's
// connection never crosses threads (the connections' own check fails the test if it did).

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoRefs.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "server/uConfigManutencao.h"
#include "server/uDmServices.h"
#include "server/uProtocolo.h"
#include "server/uSincronia.h"
#include "server/uTempos.h"
#include "tests/shell/PrincipalFixture.h"
#include "tests/support/Esperas.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/demo_world/DemoWorld.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QTimer>
#include <optional>

namespace {

// Sets the window on a demo company whose addresses lead to simulated servers. The banner timer is
// set to one millisecond and adds to FAtualizacoesTela, so a count that grows during a background
// task shows that the window's event loop kept turning meanwhile.
class PrincipalTarefasTest : public PrincipalFixture {
protected:
    void SetUp() override {
        PrincipalFixture::SetUp();
        // TemposServidor outlives the fixture, so TearDown writes the longer waits back; a field
        // shortened here needs its line there too.
        TemposServidor.EsperaConstrucao = 5;
        TemposServidor.EsperaParte = 1;
        TemposServidor.EsperaImagem = 1;
        FDemo = std::make_unique<TDemoServers>(Mundo(), FCentral, FGateway);
        FServices = std::make_unique<TdmServices>();
        // The callback captures this, and TearDown destroys FServices first, while the fields it
        // writes still exist. Endings are counted, not flagged, so a second one would show.
        FServices->AoTerminarCatalogo = [this](bool sucesso) {
            ++FFim;
            FSucesso = sucesso;
        };
        Selecionar();
        // The banners' refresh as often as the event loop allows.
        auto* timer = FPrincipal->findChild<QTimer*>("timerUpdate");
        ASSERT_NE(timer, nullptr);
        // Adds a counter beside whatever the window already does on timeout; with the timer as
        // context, the connection ends with it.
        QObject::connect(timer, &QTimer::timeout, timer, [this] { ++FAtualizacoesTela; });
        timer->start(1);
    }
    void TearDown() override {
        // The services go before the demo servers whose addresses they use.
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
    // Takes the first company whose Download is 1 and throws if the world has none, so a changed
    // demo world fails with a clear reason.
    static const TDemoCompany& Empresa() {
        for (const TDemoCompany& empresa : Mundo().Empresas())
            if (empresa.Download == 1)
                return empresa;
        throw std::logic_error("demo world without a company updated by tables");
    }

    // The demo company as the company selection leaves it, with one order waiting to be sent.
    void Selecionar() {
        const TDemoAccount& conta = Mundo().Contas().first();
        // The same name goes into the company's row and to AbrirBanco, so the row and the open
        // connection speak of one file.
        const QString banco = QString("kq%1f%2.db").arg(conta.CNPJ).arg(Empresa().Codigo);
        FGlobal->sqlGerenciador().Connection().ExecSQL("insert or replace into fabrica (codigo, fabrica, "
                                                       "codrepresfabrica, siglarepresfabrica, webservice, "
                                                       "tipo, caminhobanco, inativo, sarvelinko, download, "
                                                       "atualizando) values (:codigo, :nome, :repres, "
                                                       "'REP', :webservice, 'R', :banco, 0, 2, 1, 0)",
                                                       {{"codigo", Empresa().Codigo},
                                                        {"nome", Empresa().Nome},
                                                        {"repres", conta.CodigoFabrica.toInt()},
                                                        {"webservice", FDemo->GatewayURL(Empresa())},
                                                        {"banco", banco}});
        FGlobal->setUsuario(conta.CNPJ);
        FGlobal->setSelectedDB(QString::number(Empresa().Codigo));
        AbrirBanco(banco);
        // With 'S' the window has no incomplete catalogue to report, a notice that would otherwise
        // intrude on these tests.
        Configurar("DATABASE", "ATUALIZADO", "S");
        InserirPedidoAguardando(1);
        TConfig& config = FDM->FConfig;
        config.FFabricaGateway = FDemo->GatewayURL(Empresa());
        config.FZundorGateway = FDemo->CentralURL();
        config.FVersaoApp = "2.0.30";
        Logar("R", conta.CodigoFabrica.toInt());
    }

    // Declared before FDemo, which is built over them: members are destroyed in reverse order, so
    // the servers outlast it.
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
    // Waits for the callback and for Atualizando to turn false, as one alone would not show that
    // the task is over; 60 seconds is the limit.
    ASSERT_TRUE(EsperarAte([&] { return FFim == 1 && !FServices->Atualizando(); }, 60000));
    EXPECT_TRUE(FSucesso);
    EXPECT_GT(FAtualizacoesTela, 10);
    EXPECT_GT(Banco().ExecSQLScalar("select count(*) from referencia").toInt(), 0);
    // The order inserted in Selecionar must survive the import.
    EXPECT_EQ(Banco().ExecSQLScalar("select count(*) from pedido where situacao = 'A'").toInt(), 1);
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(PrincipalTarefasTest, AMaintenanceTransferSendsTheDatabaseWhileTheWindowCountsItsBanners) {
    ConfigManutencao().ArquivosURL = FDemo->ArquivosURL();
    const int antes = FAtualizacoesTela;
    FServices->UploadDB(FGlobal->Database());
    ASSERT_TRUE(EsperarAte([&] { return !FServices->Transferindo(); }, 30000));
    EXPECT_GT(FAtualizacoesTela, antes);
    // Requests to both servers are added up, so the check holds whichever one the address leads to
    // and still catches a second upload.
    const QList<TReceivedRequest> envios = FCentral.Requests("services/analise.php") +
                                           FGateway.Requests("services/analise.php");
    EXPECT_EQ(envios.size(), 1);
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(PrincipalTarefasTest, TheSynchronisationThreadSendsAnOrderWhileTheWindowCountsItsBanners) {
    Banco().ExecSQL("insert into cliente (codigofabrica, nome, lcred, datacadastro, cnpj, situacao) "
                    "values (31, 'LOJA', 0, '2024-01-15', '11222333000181', 'A')");
    const int cliente = int(Banco().LastInsertRowId());
    // The price table and terms the order names are left out: only its sending counts here.
    Banco().ExecSQL("PRAGMA foreign_keys = OFF");
    // The row names price table 1 and terms 1 whether or not they exist, which SQLite accepts only
    // with foreign keys off. Turning enforcement back on does not recheck rows already stored.
    Banco().ExecSQL(
        "insert into pedido (tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, valortotal, "
        "situacao, prontaentrega) values ('1', 1, 1, :cliente, 12, 100, 'A', 0)",
        {{"cliente", cliente}});
    const int pedido = int(Banco().LastInsertRowId());
    Banco().ExecSQL("PRAGMA foreign_keys = ON");
    Protocolo::Enfileirar(Banco(), "P", pedido, "LOJA");
    TemposServidor.IntervaloSincronia = 1;
    TemposServidor.MinutoSincronia = 0;
    const int antes = FAtualizacoesTela;
    {
        // The thread object lives only in this block, so it is gone before the intervals are put
        // back. Its module has a configuration of its own, which is given the central address
        // before start().
        TSincronia sincronia(true);
        sincronia.Modulo().FConfig.FZundorGateway = FDemo->CentralURL();
        sincronia.start();
        const auto situacao = [&] {
            return Banco()
                .ExecSQLScalar("select situacao from protocolo where tipo = 'P' and chave = :c",
                               {{"c", pedido}})
                .toString();
        };
        // An EXPECT, so that after a timeout the intervals below are still restored. The state is
        // read here through the window's connection, on the window's thread.
        EXPECT_TRUE(EsperarAte([&] { return situacao() == "R"; }, 30000)) << situacao().toStdString();
    }
    TemposServidor.IntervaloSincronia = 60000;
    TemposServidor.MinutoSincronia = 60000;
    EXPECT_GT(FAtualizacoesTela, antes);
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(PrincipalTarefasTest, TheReadyStockSendStoresAndSendsItsOrderWhileTheWindowCountsItsBanners) {
    Banco().ExecSQL("insert into cliente (codigofabrica, nome, lcred, datacadastro, cnpj, situacao) "
                    "values (31, 'LOJA', 0, '2024-01-15', '11222333000181', 'A')");
    TPedido pedido(FDM.get());
    // LastInsertRowId gives the customer just inserted only until another insert on this
    // connection, so it is read at once.
    pedido.FCliente->FCodigo = int(Banco().LastInsertRowId());
    pedido.FCliente->FNome = "LOJA";
    pedido.FCliente->FCNPJ = "11222333000181";
    pedido.FTabelaPreco->setCodigo(1);
    pedido.FProntaEntrega = 1;
    // The price table and terms the order names are left out: only its storing and sending count here.
    Banco().ExecSQL("PRAGMA foreign_keys = OFF");
    const int antes = FAtualizacoesTela;
    // Empty means no answer yet, which a plain bool could not tell from a refusal.
    std::optional<bool> enviado;
    QObject dono;
    FServices->EnviarProntaEntrega(pedido, nullptr, &dono, [&](bool aceito) { enviado = aceito; });
    // The result is kept and checked later: an ASSERT here could leave the test with foreign keys
    // still off.
    const bool terminou = EsperarAte([&] { return enviado.has_value(); }, 30000);
    Banco().ExecSQL("PRAGMA foreign_keys = ON");
    ASSERT_TRUE(terminou);
    EXPECT_TRUE(*enviado);
    EXPECT_GT(FAtualizacoesTela, antes);
    EXPECT_EQ(FGateway.Requests("protocolo/novoprotocolo").size(), 1);
    // The test itself did not store the order; its code is read after the call and must match
    // exactly one queued row of kind 'E'.
    EXPECT_EQ(Banco()
                  .ExecSQLScalar("select count(*) from protocolo where tipo = 'E' and chave = :c",
                                 {{"c", pedido.FCodigo}})
                  .toInt(),
              1);
    const QStringList mensagens = Mensagens();
    // The size is asserted first because first() needs a non-empty list.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith("Pedido de Pronta Entrega processado com sucesso."))
        << mensagens.first().toStdString();
}
