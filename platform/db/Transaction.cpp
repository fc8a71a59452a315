#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"

#include <atomic>

namespace {
std::atomic<int> NextSavepoint{1};
}

TTransaction::TTransaction(TConnection& connection)
    : FConnection(connection), FName(QString("sp%1").arg(NextSavepoint++)) {
    FConnection.ExecScript("SAVEPOINT " + FName);
}

TTransaction::~TTransaction() {
    if (!FDone) {
        try {
            Rollback();
        } catch (...) {
            // Nothing sensible is left to do in a destructor; SQLite keeps the file intact.
        }
    }
}

void TTransaction::Commit() {
    FConnection.ExecScript("RELEASE " + FName);
    FDone = true;
}

void TTransaction::Rollback() {
    FDone = true;
    FConnection.ExecScript("ROLLBACK TO " + FName + "; RELEASE " + FName);
}
