// Cost of building a fresh company database from its update list, one transaction per update,
// beside the same statements run in a single transaction.

#include "benchmarks/support/Ratios.h"
#include "data/schema/SchemaUpdater.h"
#include "library/util/UpdateList.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void FreshCompanyDatabase(benchmark::State& state) {
    QTemporaryDir dir;
    TQKUpdateList list;
    PreencherAtualizacoes(list, CompanyUpdates());
    for (auto _ : state) {
        const QString path = dir.filePath("empresa.db");
        QFile::remove(path);
        TConnection db(path);
        AplicarAtualizacoes(db, list.List(), 1, list.List()[0]);
    }
}

// Reference: every update's SQL in one transaction, with nothing recorded.
void SingleTransactionReference(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        const QString path = dir.filePath("empresa.db");
        QFile::remove(path);
        TConnection db(path);
        TTransaction transaction(db);
        for (const TSchemaUpdate& update : CompanyUpdates())
            db.ExecScript(QString::fromUtf8(update.SQL));
        transaction.Commit();
    }
}

} // namespace

BENCHMARK(FreshCompanyDatabase)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SingleTransactionReference)->MinTime(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"FreshCompanyDatabase", "SingleTransactionReference"}});
}
