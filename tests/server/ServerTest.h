#pragma once
// A fixture for the server link: the simulated central service and company gateway on 127.0.0.1, the
// screens' synchronisation module pointed at them, the server data module, and waits shortened so the
// tries and pauses cost milliseconds. Main thread only.

#include "data/uDMSincronia.h"
#include "server/uDmServices.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TConfig& Config() { return FSincronia->FConfig; }
    // Turns the process-wide proxy setting on for a proxy on 127.0.0.1 at that port with this user and
    // password; basic tells whether the setting says the proxy asks for them.
    static void LigarProxy(quint16 porta, const QString& usuario, const QString& senha, bool basica);

    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    TSimulatedServer FGateway{TSimulatedServer::TService::Gateway};
    std::unique_ptr<TdmSincronia> FSincronia;
    std::unique_ptr<TdmServices> FServices;
};

// A local port that nothing listens on.
quint16 PortaFechada();
