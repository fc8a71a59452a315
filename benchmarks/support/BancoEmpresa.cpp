/*
 * Builds a temporary company database in a fixed order: the data folder goes into the environment
 * before the global module exists, then the synchronisation module is attached, the file filled,
 * and the connection opened last. Conexao() hands out that open connection, valid while this
 * object lives.
 */
#include "benchmarks/support/BancoEmpresa.h"

#include "data/udmGlobal.h"
#include "platform/db/DBConnection.h"

TBancoEmpresa::TBancoEmpresa(TdmSincronia* modulo,
                             const std::function<void(const QString& arquivo)>& preencher) {
    // Changes the environment of the whole process, and the destructor doesn't restore it.
    qputenv("SARVELINKO_HOME", FPasta.path().toUtf8());
    FGlobal = std::make_unique<TdmGlobal>();
    if (modulo != nullptr)
        FGlobal->setModuloSincronia(modulo);
    FGlobal->setBanco("bench.db");
    if (preencher)
        preencher(FGlobal->DBPath("bench.db"));
    FGlobal->sqlConn().Open();
}

// Defined here because destroying the unique_ptr needs the complete TdmGlobal, which the header
// only declares.
TBancoEmpresa::~TBancoEmpresa() = default;

TConnection& TBancoEmpresa::Conexao() {
    return FGlobal->sqlConn().Connection();
}
