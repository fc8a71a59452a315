#include "platform/db/SQLiteError.h"

#include "platform/sys/Exception.h"

#include <sqlite3.h>

QString SQLiteErrorMessage(sqlite3* handle, int code, const char* detail) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está bloqueado por outra operação em andamento. "
                              "Tente novamente em instantes.");
    default:
        return QString::fromUtf8(detail != nullptr ? detail : sqlite3_errmsg(handle));
    }
}

void RaiseSQLiteError(sqlite3* handle, int code, const char* detail) {
    throw Exception(SQLiteErrorMessage(handle, code, detail));
}
