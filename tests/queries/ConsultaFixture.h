#pragma once
// The online query window against the demo world: the simulated gateway on 127.0.0.1 serving a small
// world's first company, a company database of the test's data folder, the data modules, and the
// logged representative 15. Main thread only.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "server/uDmServices.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TfrmConsulta;
class TConnection;

class ConsultaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static const TDemoWorld& Mundo();
    TConfig& Config() { return FSincronia->FConfig; }
    TConnection& Empresa();
    void Configurar(const QString& grupo, const QString& parametro, const QString& valor);
    // The window opened as the main window opens it, with its show handled.
    TfrmConsulta& Abrir(bool prontaEntrega = true, bool contaCorrente = true);
    // The form fields of the requests to the route so far, one map each.
    QList<QMap<QString, QString>> Campos(const QString& rota) const;
    // Waits for the count of requests to the route.
    bool EsperarPosts(const QString& rota, int quantos = 1);
    // Waits for one more request to the route than the `antes` already made, and for its answer to
    // be shown (the busy overlay gone).
    void Esperar(const QString& rota, int antes);
    // The texts of the message boxes open now (left open).
    static QStringList MensagensAbertas();
    // Waits until a message box is open and returns the texts of all, closing them.
    static QStringList EsperarMensagens();
    static void Processar(int milissegundos = 30);
    // The window drawn at 1280x727 and 727x1280, at ratio 1 and 2, kept under the name.
    static void Fotografar(QWidget& tela, const QString& nome);

    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    std::unique_ptr<TDemoServers> FDemo;
    std::unique_ptr<TdmSincronia> FSincronia;
    std::unique_ptr<TdmServices> FServices;
    std::unique_ptr<TdmGlobal> FGlobal;
};
