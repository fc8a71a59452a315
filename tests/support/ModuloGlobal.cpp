/*
 * Fills a set of hooks from the synchronisation module and builds the global module on them. The
 * database variant starts from that module, and names the database before opening it.
 */
#include "tests/support/ModuloGlobal.h"

#include "data/uDMSincronia.h"
#include "platform/db/DBConnection.h"

std::unique_ptr<TdmGlobal> ModuloGlobal(TdmSincronia& sincronia) {
    TdmGlobalHooks hooks;
    LigarConexaoEmpresa(hooks, sincronia);
    return std::make_unique<TdmGlobal>(hooks);
}

std::unique_ptr<TdmGlobal> ModuloGlobalComBanco(TdmSincronia& sincronia, const QString& banco) {
    std::unique_ptr<TdmGlobal> global = ModuloGlobal(sincronia);
    global->setBanco(banco);
    global->sqlConn().Open();
    return global;
}
