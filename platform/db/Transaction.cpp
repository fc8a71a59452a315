#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/sys/LogCategory.h"

#include <atomic>

namespace {
std::atomic<int> NextSavepoint{1};
}

TTransaction::TTransaction(TConnection& connection) : FConnection(connection) {
    if (!FConnection.InTransaction()) {
        // A deferred transaction that reads first and writes later cannot wait for another writer
        // (SQLite would deadlock the two), so it would fail with "database is locked" at once.
        FConnection.ExecScript("BEGIN IMMEDIATE");
        return;
    }
    FName = QString("sp%1").arg(NextSavepoint++);
    FConnection.ExecScript("SAVEPOINT " + FName);
}

TTransaction::~TTransaction() {
    if (!FDone) {
        try {
            Rollback();
        } catch (...) {
            // Nothing sensible is left to do in a destructor; SQLite keeps the file intact.
            qCWarning(lcPlatform) << "Transação inacabada não desfeita:" << CurrentExceptionMessage();
        }
    }
}

void TTransaction::Commit() {
    // A commit that fails (another connection still reading past the busy time-out) leaves the
    // transaction open, and the destructor undoes it.
    FConnection.ExecScript(FName.isEmpty() ? QStringLiteral("COMMIT") : "RELEASE " + FName);
    FDone = true;
}

void TTransaction::Rollback() {
    FDone = true;
    if (FName.isEmpty()) {
        // SQLite may already have undone the transaction itself (after a full disk, say).
        if (FConnection.InTransaction())
            FConnection.ExecScript("ROLLBACK");
        return;
    }
    FConnection.ExecScript("ROLLBACK TO " + FName + "; RELEASE " + FName);
}
