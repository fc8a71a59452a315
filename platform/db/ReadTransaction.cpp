/*
 * Brackets a run of reads in one deferred transaction, begun by the constructor and ended by the
 * destructor only when FOwn says this object began it.
 */
#include "platform/db/ReadTransaction.h"

#include "platform/db/Connection.h"
#include "platform/sys/LogCategory.h"

TReadTransaction::TReadTransaction(TConnection& connection) : FConnection(connection) {
    if (FConnection.InTransaction())
        return;
    FConnection.ExecScript(QStringLiteral("BEGIN DEFERRED"));
    FOwn = true;
}

TReadTransaction::~TReadTransaction() {
    // SQLite can roll a transaction back by itself after some errors, and COMMIT would then fail.
    if (!FOwn || !FConnection.InTransaction())
        return;
    // An exception leaving a destructor would terminate the program, so failures end in the log.
    try {
        FConnection.ExecScript(QStringLiteral("COMMIT"));
    } catch (...) {
        // A read-only transaction has nothing to lose: undoing it releases the lock as well.
        qCWarning(lcPlatform) << "Leitura não encerrada:" << CurrentExceptionMessage();
        try {
            FConnection.ExecScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
            qCWarning(lcPlatform) << "Leitura não desfeita:" << CurrentExceptionMessage();
        }
    }
}
