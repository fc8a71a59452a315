#include "platform/db/SQLScript.h"

#include <sqlite3.h>

namespace {

// The statement without the white space and comments around it and without its ";".
QByteArray Bare(QByteArray statement) {
    for (;;) {
        statement = statement.trimmed();
        if (statement.startsWith("--")) {
            const qsizetype end = statement.indexOf('\n');
            statement = end < 0 ? QByteArray() : statement.mid(end + 1);
        } else if (statement.startsWith("/*")) {
            const qsizetype end = statement.indexOf("*/", 2);
            statement = end < 0 ? QByteArray() : statement.mid(end + 2);
        } else {
            break;
        }
    }
    while (statement.endsWith(';'))
        statement = statement.chopped(1).trimmed();
    return statement;
}

} // namespace

QStringList SplitSQLScript(const QString& sql) {
    QStringList statements;
    QByteArray current;
    auto take = [&statements, &current] {
        const QByteArray statement = Bare(current);
        if (!statement.isEmpty())
            statements << QString::fromUtf8(statement);
        current.clear();
    };
    for (const char c : sql.toUtf8()) {
        current.append(c);
        // sqlite3_complete is true only at a ";" that ends a whole statement.
        if (c == ';' && sqlite3_complete(current.constData()))
            take();
    }
    take();
    return statements;
}
