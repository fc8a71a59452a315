/*
 * Records the read statements that a piece of work runs on a connection and replays them through
 * bare SQLite calls. The constructor traces the work into a list of texts, stops the trace and
 * then prepares each text; Executar() steps through the prepared statements as often as wanted,
 * and the destructor finalizes them. The connection must stay open for the whole life of the
 * object.
 */
#include "benchmarks/support/ConsultasCapturadas.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Called by SQLite as each statement starts; destino is the constructor's list of texts. The
// result is 0 on all paths.
int Capturar(unsigned tipo, void* destino, void* sentenca, void* texto) {
    auto* statement = static_cast<sqlite3_stmt*>(sentenca);
    // The lines a trigger adds start with "--"; a change cannot be run again.
    if (tipo != SQLITE_TRACE_STMT || qstrncmp(static_cast<const char*>(texto), "--", 2) == 0 ||
        !sqlite3_stmt_readonly(statement))
        return 0;
    // The text with the bound values written in, so that the replay needs no binding. SQLite
    // returns null when memory or the length limit runs out, and the statement is then left out.
    // The text belongs to the caller and goes back through sqlite3_free(), which accepts null.
    char* expandido = sqlite3_expanded_sql(statement);
    if (expandido != nullptr)
        static_cast<QStringList*>(destino)->append(QString::fromUtf8(expandido));
    sqlite3_free(expandido);
    return 0;
}

} // namespace

TConsultasCapturadas::TConsultasCapturadas(sqlite3* banco, const std::function<void()>& trabalho) {
    // Filled through the pointer given to the trace, so the trace has to be off before this list
    // goes out of scope. A query run twice is kept twice, which preserves the amount of work.
    QStringList textos;
    sqlite3_trace_v2(banco, SQLITE_TRACE_STMT, Capturar, &textos);
    trabalho();
    sqlite3_trace_v2(banco, 0, nullptr, nullptr);
    for (const QString& texto : std::as_const(textos)) {
        sqlite3_stmt* sentenca = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused for long.
        if (sqlite3_prepare_v3(banco, texto.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &sentenca,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(banco));
        FSentencas.push_back(sentenca);
    }
}

// Has to run before the connection closes: sqlite3_close() refuses while prepared statements
// remain.
TConsultasCapturadas::~TConsultasCapturadas() {
    for (sqlite3_stmt* sentenca : FSentencas)
        sqlite3_finalize(sentenca);
}

int TConsultasCapturadas::Executar() {
    int figuras = 0;
    for (sqlite3_stmt* sentenca : FSentencas) {
        const int colunas = sqlite3_column_count(sentenca);
        while (sqlite3_step(sentenca) == SQLITE_ROW)
            for (int i = 0; i < colunas; ++i) {
                if (sqlite3_column_type(sentenca, i) != SQLITE_BLOB)
                    continue;
                // The bytes are wrapped, not copied. SQLite keeps them valid until the next step
                // or reset of the statement, and the picture is decoded before either.
                const auto* dados = static_cast<const char*>(sqlite3_column_blob(sentenca, i));
                QImage figura;
                if (figura.loadFromData(QByteArray::fromRawData(dados, sqlite3_column_bytes(sentenca, i))))
                    ++figuras;
            }
        // Puts the statement back before its first row, so that the next call runs it again, and
        // ends its read on the database.
        sqlite3_reset(sentenca);
    }
    return figuras;
}
