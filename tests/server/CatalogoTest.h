#pragma once
// A fixture for the catalogue update and the whole-database download: a small demo world served by
// the simulated central service and gateway, the global data module with the manager database and a
// selected company's database, and the catalogue waits shortened. Main thread only.

#include "data/udmGlobal.h"
#include "platform/db/DBConnection.h"
#include "tests/server/ServerTest.h"
#include "tools/demo_world/DemoServers.h"

#include <QByteArray>
#include <memory>

class CatalogoTest : public ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static const TDemoWorld& Mundo();
    // The demo company of that download mode (1 tables, 0 the whole database).
    static const TDemoCompany& Empresa(int download);
    // Registers the company in the manager database, opens its database and points the settings at its
    // gateway, as the company selection does.
    void Selecionar(const TDemoCompany& empresa);
    // Runs a catalogue import to its end; false when it did not end in time.
    bool Importar();

    TConnection& Banco() { return FGlobal->sqlConn().Connection(); }
    TConnection& Gerenciador() { return FGlobal->sqlGerenciador().Connection(); }
    QString CaminhoBanco() const { return FGlobal->Database(); }
    // The whole database the gateway builds for the company, fetched as a client would.
    QByteArray BancoDoServidor(const TDemoCompany& empresa);

    std::unique_ptr<TDemoServers> FDemo;
    std::unique_ptr<TdmGlobal> FGlobal;
    int FFim = 0;
    bool FSucesso = false;
};

// The whole content of a file; empty when it cannot be read.
QByteArray LerArquivo(const QString& caminho);
