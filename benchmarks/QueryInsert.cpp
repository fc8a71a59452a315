// Inserting the rows of a 14-column price table through TQuery with named parameters, beside the
// same rows bound by position to one bare SQLite prepared statement. Both run in one transaction
// on a fresh file with the connection's usual settings.

#include "benchmarks/support/Ratios.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int Rows = 100'000;
constexpr int Columns = 14;
using Row = std::array<QVariant, Columns>;

const std::array<QString, Columns> Names = {"cod_tab",  "cod_ref",  "cod_cor", "tamanho", "preco1",
                                            "preco2",   "preco3",   "preco4",  "preco5",  "preco6",
                                            "desconto", "data_alt", "ativo",   "obs"};

const QString Insert =
    "INSERT INTO precos (cod_tab, cod_ref, cod_cor, tamanho, preco1, preco2, preco3, preco4, "
    "preco5, preco6, desconto, data_alt, ativo, obs) VALUES (:cod_tab, :cod_ref, :cod_cor, "
    ":tamanho, :preco1, :preco2, :preco3, :preco4, :preco5, :preco6, :desconto, :data_alt, "
    ":ativo, :obs)";

const std::vector<Row>& PriceRows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        all.reserve(Rows);
        for (int i = 0; i < Rows; ++i) {
            const double price = 50 + (i % 9000) / 100.0;
            all.push_back(Row{i % 12 + 1, QString::number(100000 + i / 8), i % 97,
                              QString::number(33 + i % 12), price, price * 1.05, price * 1.1, price * 1.15,
                              price * 1.2, price * 1.25, (i % 5) * 2.5, QStringLiteral("2026-11-30 10:15:00"),
                              i % 7 != 0, i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("Linha verão"))});
        }
        return all;
    }();
    return rows;
}

// A fresh database file with the empty table, open with the connection's settings.
class FreshTable {
public:
    FreshTable() {
        QFile::remove(Path());
        FConnection = std::make_unique<TConnection>(Path());
        FConnection->ExecScript("CREATE TABLE precos (cod_tab integer, cod_ref varchar(20), cod_cor integer, "
                                "tamanho varchar(4), preco1 numeric(15,2), preco2 numeric(15,2), "
                                "preco3 numeric(15,2), preco4 numeric(15,2), preco5 numeric(15,2), "
                                "preco6 numeric(15,2), desconto numeric(15,2), data_alt timestamp, "
                                "ativo boolean, obs varchar(100))");
    }
    TConnection& Connection() { return *FConnection; }

private:
    static QString Path() {
        static QTemporaryDir dir;
        return dir.filePath("precos.db");
    }
    std::unique_ptr<TConnection> FConnection;
};

void InsertTQuery(benchmark::State& state) {
    const std::vector<Row>& rows = PriceRows();
    for (auto _ : state) {
        state.PauseTiming();
        FreshTable table;
        state.ResumeTiming();
        TTransaction transaction(table.Connection());
        TQuery query(&table.Connection(), Insert);
        for (const Row& row : rows) {
            for (int column = 0; column < Columns; ++column)
                query.ParamByName(Names[column], row[column]);
            query.ExecSQL();
        }
        transaction.Commit();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

int BindByPosition(sqlite3_stmt* statement, int index, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, index);
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    default: {
        const auto* text = static_cast<const QString*>(value.constData());
        return sqlite3_bind_text16(statement, index, text->utf16(), int(text->size() * 2), SQLITE_STATIC);
    }
    }
}

// Reference: one statement prepared once, every value bound by its position.
void InsertBareStatement(benchmark::State& state) {
    const std::vector<Row>& rows = PriceRows();
    const QByteArray sql = Insert.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        FreshTable table;
        state.ResumeTiming();
        TTransaction transaction(table.Connection());
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(table.Connection().Handle(), sql.constData(), int(sql.size()), &statement,
                           nullptr);
        for (const Row& row : rows) {
            for (int column = 0; column < Columns; ++column)
                BindByPosition(statement, column + 1, row[column]);
            if (sqlite3_step(statement) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        transaction.Commit();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(InsertTQuery)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertBareStatement)->MinTime(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"InsertTQuery", "InsertBareStatement"}});
}
