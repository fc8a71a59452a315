#pragma once
// One open SQLite database file, set up the way every connection of the system is.
// A connection belongs to the thread that opened it: a statement from any other thread is a soft
// failure (platform/sys/SoftAssert.h), until a deliberate hand-over calls Adopt on the new thread.

#include "platform/db/Params.h"
#include "platform/db/StatementCache.h"

#include <QString>
#include <atomic>
#include <memory>

namespace SQLite {
class Database;
}
struct sqlite3;
class QThread;

class TConnection {
public:
    // Opens the file (a missing one is created empty) and sets cache_size 10000,
    // locking_mode Normal, synchronous Normal, journal_mode Delete, foreign_keys On and a
    // busy time-out. A file that is no SQLite database raises and is left as it was.
    explicit TConnection(const QString& path);
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    const QString& Path() const { return FPath; }

    // Runs one or more statements separated by ";" as one command, without parameters.
    void ExecScript(const QString& sql);
    // Runs one statement with named parameters; returns the number of rows it changed.
    int ExecSQL(const QString& sql, const TParams& params = {});
    // The first column of the first row, or a null value when there is no row.
    QVariant ExecSQLScalar(const QString& sql, const TParams& params = {});

    qint64 LastInsertRowId() const;
    bool TableExists(const QString& name);
    bool InTransaction() const;

    sqlite3* Handle() const;
    // Hands back the page-cache memory of every open connection the calling thread owns (pages in
    // use by a running statement stay); pages are read from their files again when next needed.
    static void ReleaseCacheMemory();
    // Bytes the page cache of this connection holds now.
    qint64 CacheMemory() const;
    // A statement of the text, ready to bind: the one kept from an earlier run of the same text
    // when there is one.
    TStatementCache::Lease Prepare(const QString& sql);

    // The thread whose statements the connection runs.
    QThread* Owner() const { return FOwner.load(std::memory_order_relaxed); }
    // Makes the calling thread the owner: the former one has handed the connection over and no
    // longer uses it.
    void Adopt();

private:
    void CheckThread(const QString& sql) const;

    QString FPath;
    std::atomic<QThread*> FOwner;
    std::unique_ptr<SQLite::Database> FDatabase;
    // Declared after the database, so that its statements are finalized before the file closes.
    std::unique_ptr<TStatementCache> FStatements;
};
