#include "platform/db/StatementCache.h"

#include "platform/db/Statement.h"

namespace {
// Enough for the statements an import or a screen repeats; a connection rarely runs more texts in turn.
constexpr std::size_t Capacity = 32;
} // namespace

TStatementCache::Lease::Lease(TStatementCache& cache, QString sql, std::unique_ptr<TStatement> statement)
    : FCache(cache), FSQL(std::move(sql)), FStatement(std::move(statement)) {}

TStatementCache::Lease::~Lease() {
    FCache.Release(std::move(FSQL), std::move(FStatement));
}

TStatementCache::TStatementCache(const TConnection& connection) : FConnection(connection) {}

TStatementCache::~TStatementCache() = default;

namespace {

// A text run again is usually the very same one (a query's own text), sharing its characters with
// the entry, which spares comparing them.
bool SameSQL(const QString& kept, const QString& sql) {
    return kept.size() == sql.size() && (kept.constData() == sql.constData() || kept == sql);
}

} // namespace

TStatementCache::Lease TStatementCache::Acquire(const QString& sql) {
    for (auto entry = FEntries.rbegin(); entry != FEntries.rend(); ++entry) {
        if (SameSQL(entry->sql, sql)) {
            std::unique_ptr<TStatement> statement = std::move(entry->statement);
            FEntries.erase(std::next(entry).base());
            return Lease(*this, sql, std::move(statement));
        }
    }
    return Lease(*this, sql, std::make_unique<TStatement>(FConnection, sql));
}

void TStatementCache::Release(QString sql, std::unique_ptr<TStatement> statement) {
    statement->Reset();
    if (FEntries.size() >= Capacity)
        FEntries.erase(FEntries.begin());
    FEntries.push_back(Entry{std::move(sql), std::move(statement)});
}
