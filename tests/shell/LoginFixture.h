#pragma once
// The log-in window against the demo world: the simulated central service and gateway on
// 127.0.0.1 serving a small world, the data modules, the shell's services, and the window.
// Main thread only.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "platform/db/DBConnection.h"
#include "server/uDmServices.h"
#include "shell/uServicosShell.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

class TfrmLogin;

class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static const TDemoWorld& Mundo();
    const TDemoAccount& Agencia() const { return Mundo().Contas().first(); }
    TConfig& Config() { return FSincronia->FConfig; }
    TConnection& Gerenciador() { return FGlobal->sqlGerenciador().Connection(); }
    // The window at the tablet's size in that orientation, laid out again.
    void Orientar(bool retrato);
    // Pictures of a widget at ratio 1 and 2 under the name, "-1x.png" and "-2x.png" added.
    static void Fotografar(QWidget& tela, const QString& nome);

    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    std::unique_ptr<TDemoServers> FDemo;
    std::unique_ptr<TdmSincronia> FSincronia;
    std::unique_ptr<TdmServices> FServices;
    std::unique_ptr<TdmGlobal> FGlobal;
    TServicosShell FServicosShell;
    TfrmLogin* FLogin = nullptr;
};
