#include "platform/db/StatementLog.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>
#include <sqlite3.h>

namespace {

// The runs of the live log; connections keep their trace after it ends, which then counts nothing.
std::mutex Guarda;
std::map<QString, int>* Registro = nullptr;

int Rastreado(unsigned kind, void*, void* statement, void*) {
    if (kind != SQLITE_TRACE_STMT)
        return 0;
    // The text as prepared, so that every run of one statement counts under one text; the lines a
    // trigger adds start with "--".
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql == nullptr || qstrncmp(sql, "--", 2) == 0)
        return 0;
    const std::lock_guard<std::mutex> lock(Guarda);
    if (Registro != nullptr)
        ++(*Registro)[QString::fromUtf8(sql).simplified()];
    return 0;
}

void Rastrear(sqlite3* db) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, Rastreado, nullptr);
}

int AoAbrir(sqlite3* db, const char**, const sqlite3_api_routines*) {
    Rastrear(db);
    return SQLITE_OK;
}

using TEntrada = void (*)();

TEntrada Entrada() {
    return reinterpret_cast<TEntrada>(reinterpret_cast<void*>(&AoAbrir));
}

} // namespace

TStatementLog::TStatementLog(std::initializer_list<TConnection*> abertas) {
    {
        const std::lock_guard<std::mutex> lock(Guarda);
        Registro = new std::map<QString, int>;
    }
    for (TConnection* conexao : abertas)
        Rastrear(conexao->Handle());
    sqlite3_auto_extension(Entrada());
}

TStatementLog::~TStatementLog() {
    sqlite3_cancel_auto_extension(Entrada());
    const std::lock_guard<std::mutex> lock(Guarda);
    delete Registro;
    Registro = nullptr;
}

std::map<QString, int> TStatementLog::Runs() const {
    const std::lock_guard<std::mutex> lock(Guarda);
    return Registro != nullptr ? *Registro : std::map<QString, int>{};
}

QStringList QueryPlan(TConnection& connection, const QString& sql) {
    // Only queries and changes have a plan; a definition may not even prepare again once it ran.
    static const QRegularExpression dml(R"(^\s*(SELECT|INSERT|UPDATE|DELETE|REPLACE|WITH)\b)",
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList details;
    if (!dml.match(sql).hasMatch())
        return details;
    TQuery plan(&connection, "EXPLAIN QUERY PLAN " + sql);
    for (plan.Open(); !plan.Eof(); plan.Next())
        details << plan.FieldByName("detail").AsString();
    return details;
}

QStringList TablesScanned(const QString& sql, const QStringList& plan) {
    // A plan names a table by the alias the text gave it.
    static const QRegularExpression aliased(R"(\b(?:FROM|JOIN)\s+(\w+)\s+(?:AS\s+)?(\w+))",
                                            QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords = {"where",  "join",  "left",    "inner", "cross",
                                         "on",     "order", "group",   "limit", "set",
                                         "values", "union", "natural", "using", "having"};
    QHash<QString, QString> tables;
    for (auto match = aliased.globalMatch(sql); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (!keywords.contains(m.captured(2).toLower()))
            tables.insert(m.captured(2).toLower(), m.captured(1).toLower());
    }
    // "SCAN t", "SCAN t USING INDEX i" and "SCAN t USING COVERING INDEX i" visit every row, and so
    // does building an automatic index; a subquery's or a constant row's scan reads no stored table.
    static const QRegularExpression whole(
        R"(^(?:SCAN (\w+)(?: USING (?:COVERING )?INDEX \w+)?|SEARCH (\w+) USING AUTOMATIC .*)$)");
    QStringList scanned;
    for (const QString& detail : plan) {
        const QRegularExpressionMatch match = whole.match(detail);
        if (!match.hasMatch())
            continue;
        const QString name = (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).toLower();
        if (name != "constant")
            scanned << tables.value(name, name);
    }
    return scanned;
}
