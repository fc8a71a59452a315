#include "platform/db/Connection.h"

#include "platform/db/SQLiteError.h"
#include "platform/db/Statement.h"
#include "platform/sys/Exception.h"
#include "platform/sys/SoftAssert.h"

#include <QFileInfo>
#include <QThread>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace {

// CHAR_LENGTH(text): the number of characters, which SQLite itself lacks under that name.
void CharLength(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    sqlite3_result_int64(context, QString::fromUtf8(text, bytes).size());
}

constexpr int BusyTimeoutMs = 10000;

// A statement that writes several rows (and a savepoint) copies each page it changes that existed
// before it began, so that it can be undone alone. SQLite keeps that copy in memory up to 64 KiB
// and then in a temporary file, a system call for every page: a grouped insert into tables with
// indexes passes that size at once. Up to this much stays in memory.
constexpr int JornalInstrucaoEmMemoria = 16 << 20;

// SQLite takes these settings only before it initialises, hence a static. Its own allocation
// statistics take a global lock on every allocation of every connection, and nothing here reads
// them.
const bool Configurado = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, JornalInstrucaoEmMemoria);
    return true;
}();

// Every open connection, whatever its thread, for ReleaseCacheMemory.
std::mutex AbertasGuarda;
std::vector<TConnection*> Abertas;

} // namespace

TConnection::TConnection(const QString& path) : FPath(path), FOwner(QThread::currentThread()) {
    try {
        // No lock of SQLite's own around each call: the connection serves one thread at a time (see
        // CheckThread), and the lock would cost every statement.
        FDatabase = std::make_unique<SQLite::Database>(
            path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOMUTEX, BusyTimeoutMs);
        // The first statement reads the file header, so a file that is no database fails
        // here, before anything is written to it.
        FDatabase->exec(
            "PRAGMA cache_size = 10000; PRAGMA locking_mode = NORMAL; PRAGMA synchronous = NORMAL; "
            "PRAGMA journal_mode = DELETE; PRAGMA foreign_keys = ON;");
    } catch (const SQLite::Exception& e) {
        FDatabase.reset();
        // The full path tells support which of the folder's files it is; SQLite's words stay at the end.
        const QString failure = SQLiteFailureText(e.getErrorCode());
        const QString own = QString::fromUtf8(e.what());
        throw Exception(QString("Não foi possível abrir o banco de dados \"%1\": %2")
                            .arg(QFileInfo(path).absoluteFilePath(),
                                 failure.isEmpty() ? own : QString("%1 (%2)").arg(failure, own)));
    }
    FStatements = std::make_unique<TStatementCache>(*this);
    sqlite3_create_function(Handle(), "CHAR_LENGTH", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            CharLength, nullptr, nullptr);
    const std::lock_guard<std::mutex> lock(AbertasGuarda);
    Abertas.push_back(this);
}

TConnection::~TConnection() {
    const std::lock_guard<std::mutex> lock(AbertasGuarda);
    Abertas.erase(std::remove(Abertas.begin(), Abertas.end(), this), Abertas.end());
}

void TConnection::ReleaseCacheMemory() {
    const std::lock_guard<std::mutex> lock(AbertasGuarda);
    for (TConnection* conexao : Abertas)
        if (conexao->Owner() == QThread::currentThread())
            sqlite3_db_release_memory(conexao->Handle());
}

qint64 TConnection::CacheMemory() const {
    int atual = 0;
    int maximo = 0;
    sqlite3_db_status(Handle(), SQLITE_DBSTATUS_CACHE_USED, &atual, &maximo, 0);
    return atual;
}

sqlite3* TConnection::Handle() const {
    return FDatabase->getHandle();
}

void TConnection::Adopt() {
    FOwner.store(QThread::currentThread(), std::memory_order_relaxed);
}

void TConnection::CheckThread(const QString& sql) const {
    // The statement cache and the open statements are no more thread-safe than the queries over them.
    SOFT_ASSERT(QThread::currentThread() == Owner(),
                QString("a conexão com \"%1\" foi usada fora da thread que a abriu: %2")
                    .arg(QFileInfo(FPath).fileName(), sql.left(120)));
}

TStatementCache::Lease TConnection::Prepare(const QString& sql) {
    CheckThread(sql);
    return FStatements->Acquire(sql);
}

void TConnection::ExecScript(const QString& sql) {
    CheckThread(sql);
    char* error = nullptr;
    const int code = sqlite3_exec(Handle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const QString message = SQLiteErrorMessage(Handle(), code, error);
        sqlite3_free(error);
        throw Exception(message);
    }
}

int TConnection::ExecSQL(const QString& sql, const TParams& params) {
    const TStatementCache::Lease statement = Prepare(sql);
    statement->Bind(params);
    while (statement->Step()) {
    }
    return sqlite3_changes(Handle());
}

QVariant TConnection::ExecSQLScalar(const QString& sql, const TParams& params) {
    const TStatementCache::Lease statement = Prepare(sql);
    statement->Bind(params);
    if (!statement->Step() || statement->ColumnCount() == 0)
        return {};
    return statement->ColumnValue(0);
}

qint64 TConnection::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(Handle());
}

bool TConnection::TableExists(const QString& name) {
    return ExecSQLScalar("SELECT name FROM sqlite_master WHERE type='table' and name = :tabela",
                         {{"tabela", name}})
        .isValid();
}

bool TConnection::InTransaction() const {
    return sqlite3_get_autocommit(Handle()) == 0;
}
