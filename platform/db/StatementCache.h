#pragma once
// The statements a connection has prepared, kept by their SQL text so that running a text again
// skips preparing it. Belongs to the thread of its connection.

#include <QString>
#include <memory>
#include <vector>

class TConnection;
class TStatement;

class TStatementCache final {
public:
    // A statement taken from the cache for one run; it goes back, reset and unbound, when the
    // lease ends, so that a nested run of the same text prepares a second one instead of sharing.
    class Lease final {
    public:
        Lease(TStatementCache& cache, QString sql, std::unique_ptr<TStatement> statement);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        TStatement& operator*() const { return *FStatement; }
        TStatement* operator->() const { return FStatement.get(); }

    private:
        TStatementCache& FCache;
        QString FSQL;
        std::unique_ptr<TStatement> FStatement;
    };

    explicit TStatementCache(const TConnection& connection);
    ~TStatementCache();
    TStatementCache(const TStatementCache&) = delete;
    TStatementCache& operator=(const TStatementCache&) = delete;

    // A statement of the text, prepared only when the cache holds none.
    Lease Acquire(const QString& sql);

private:
    void Release(QString sql, std::unique_ptr<TStatement> statement);

    struct Entry {
        QString sql;
        std::unique_ptr<TStatement> statement;
    };
    const TConnection& FConnection;
    // The most recently used last; the oldest goes when the cache is full.
    std::vector<Entry> FEntries;
};
