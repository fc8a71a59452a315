#include "platform/db/SQLScript.h"

#include <sqlite3.h>

QStringList SplitSQLScript(const QString& sql) {
    QStringList statements;
    const QByteArray text = sql.toUtf8();
    QByteArray current;
    auto take = [&statements](QByteArray statement) {
        statement = statement.trimmed();
        while (statement.endsWith(';'))
            statement = statement.chopped(1).trimmed();
        if (!statement.isEmpty())
            statements << QString::fromUtf8(statement);
    };
    for (const char c : text) {
        current.append(c);
        // sqlite3_complete is true only at a ";" that ends a whole statement.
        if (c == ';' && sqlite3_complete(current.constData())) {
            take(current);
            current.clear();
        }
    }
    take(current);
    return statements;
}
