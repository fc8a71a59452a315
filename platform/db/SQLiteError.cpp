/*
 * Turns SQLite result codes into user text and throws it: RaiseSQLiteError takes its message from
 * SQLiteErrorMessage, which handles locks itself and asks SQLiteFailureText about the rest.
 */
#include "platform/db/SQLiteError.h"

#include "platform/sys/Exception.h"

#include <sqlite3.h>

QString SQLiteFailureText(int code) {
    // The low byte is the primary code, so extended codes join their family:
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff gives 19, SQLITE_CONSTRAINT.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("o arquivo não é um banco de dados válido");
    case SQLITE_CORRUPT:
        return QStringLiteral("o arquivo do banco de dados está danificado");
    case SQLITE_CANTOPEN:
        return QStringLiteral("o arquivo não pôde ser aberto ou criado");
    case SQLITE_READONLY:
        return QStringLiteral("o banco de dados não permite gravação");
    case SQLITE_FULL:
        return QStringLiteral("não há espaço livre no disco");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("os dados violam uma restrição do banco de dados");
    default:
        // The empty text tells SQLiteErrorMessage to pass on SQLite's words alone.
        return {};
    }
}

QString SQLiteErrorMessage(sqlite3* handle, int code, const char* detail) {
    // Without a detail, sqlite3_errmsg describes the most recent call on the handle, so no other
    // call on it may come between the failure and this line.
    const QString own = QString::fromUtf8(detail != nullptr ? detail : sqlite3_errmsg(handle));
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está bloqueado por outra operação em andamento. "
                              "Tente novamente em instantes.");
    default:
        break;
    }
    const QString failure = SQLiteFailureText(code);
    // Errors in the text of a statement are the program's own and keep SQLite's words alone.
    if (failure.isEmpty())
        return own;
    // SQLite's own text stays after the Portuguese one, for support.
    return QString("Erro no banco de dados \"%1\": %2 (%3)")
        .arg(QString::fromUtf8(sqlite3_db_filename(handle, "main")), failure, own);
}

void RaiseSQLiteError(sqlite3* handle, int code, const char* detail) {
    throw Exception(SQLiteErrorMessage(handle, code, detail));
}
