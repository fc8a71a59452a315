// Inserting the rows of a 14-column price table through TQuery, the way the importers use it: each
// parameter named by a literal and each value built on every row. Beside it, two references of the
// same rows into one bare SQLite prepared statement bound by position: natively (numbers as they are,
// text as UTF-8, no QVariant), and from the QVariant values of each row (text as UTF-16). All run in
// one transaction on a fresh file with the connection's usual settings.

#include "benchmarks/support/Ratios.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int Rows = 100'000;
constexpr int Columns = 14;

const QString Insert =
    "INSERT INTO precos (cod_tab, cod_ref, cod_cor, tamanho, preco1, preco2, preco3, preco4, "
    "preco5, preco6, desconto, data_alt, ativo, obs) VALUES (:cod_tab, :cod_ref, :cod_cor, "
    ":tamanho, :preco1, :preco2, :preco3, :preco4, :preco5, :preco6, :desconto, :data_alt, "
    ":ativo, :obs)";

// One price row as an importer holds it after reading its record: texts as QString.
struct TLinha {
    int codTab;
    QString codRef;
    int codCor;
    QString tamanho;
    std::array<double, 6> precos;
    double desconto;
    QString dataAlt;
    bool ativo;
    std::optional<QString> obs;
};

// The same row with its texts in UTF-8, as a bare C program holds it.
struct TLinhaNativa {
    int codTab;
    std::string codRef;
    int codCor;
    std::string tamanho;
    std::array<double, 6> precos;
    double desconto;
    std::string dataAlt;
    bool ativo;
    std::optional<std::string> obs;
};

const std::vector<TLinha>& Linhas() {
    static const std::vector<TLinha> linhas = [] {
        std::vector<TLinha> todas;
        todas.reserve(Rows);
        for (int i = 0; i < Rows; ++i) {
            const double preco = 50 + (i % 9000) / 100.0;
            todas.push_back(TLinha{i % 12 + 1,
                                   QString::number(100000 + i / 8),
                                   i % 97,
                                   QString::number(33 + i % 12),
                                   {preco, preco * 1.05, preco * 1.1, preco * 1.15, preco * 1.2, preco * 1.25},
                                   (i % 5) * 2.5,
                                   QStringLiteral("2026-11-30 10:15:00"),
                                   i % 7 != 0,
                                   i % 3 == 0 ? std::nullopt : std::optional(QStringLiteral("Linha verão"))});
        }
        return todas;
    }();
    return linhas;
}

const std::vector<TLinhaNativa>& LinhasNativas() {
    static const std::vector<TLinhaNativa> linhas = [] {
        std::vector<TLinhaNativa> todas;
        todas.reserve(Rows);
        for (const TLinha& l : Linhas())
            todas.push_back(TLinhaNativa{l.codTab, l.codRef.toStdString(), l.codCor, l.tamanho.toStdString(),
                                         l.precos, l.desconto, l.dataAlt.toStdString(), l.ativo,
                                         l.obs ? std::optional(l.obs->toStdString()) : std::nullopt});
        return todas;
    }();
    return linhas;
}

using Variantes = std::array<QVariant, Columns>;

const std::vector<Variantes>& LinhasVariantes() {
    static const std::vector<Variantes> linhas = [] {
        std::vector<Variantes> todas;
        todas.reserve(Rows);
        for (const TLinha& l : Linhas())
            todas.push_back(Variantes{l.codTab, l.codRef, l.codCor, l.tamanho, l.precos[0], l.precos[1],
                                      l.precos[2], l.precos[3], l.precos[4], l.precos[5], l.desconto, l.dataAlt,
                                      l.ativo, l.obs ? QVariant(*l.obs) : QVariant()});
        return todas;
    }();
    return linhas;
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
    const std::vector<TLinha>& linhas = Linhas();
    for (auto _ : state) {
        state.PauseTiming();
        FreshTable table;
        state.ResumeTiming();
        TTransaction transaction(table.Connection());
        TQuery query(&table.Connection(), Insert);
        for (const TLinha& l : linhas) {
            query.ParamByName("cod_tab", l.codTab)
                .ParamByName("cod_ref", l.codRef)
                .ParamByName("cod_cor", l.codCor)
                .ParamByName("tamanho", l.tamanho)
                .ParamByName("preco1", l.precos[0])
                .ParamByName("preco2", l.precos[1])
                .ParamByName("preco3", l.precos[2])
                .ParamByName("preco4", l.precos[3])
                .ParamByName("preco5", l.precos[4])
                .ParamByName("preco6", l.precos[5])
                .ParamByName("desconto", l.desconto)
                .ParamByName("data_alt", l.dataAlt)
                .ParamByName("ativo", l.ativo)
                .ParamByName("obs", l.obs ? QVariant(*l.obs) : QVariant());
            query.ExecSQL();
        }
        transaction.Commit();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Runs the insert once per row, bound by `bind`, on one statement prepared once.
template <class Row, class Bind>
void InsertBare(benchmark::State& state, const std::vector<Row>& rows, Bind bind) {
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
            bind(statement, row);
            if (sqlite3_step(statement) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        transaction.Commit();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

// Reference: every value bound natively by its position, text as UTF-8.
void InsertNativeStatement(benchmark::State& state) {
    InsertBare(state, LinhasNativas(), [](sqlite3_stmt* s, const TLinhaNativa& l) {
        sqlite3_bind_int(s, 1, l.codTab);
        BindText(s, 2, l.codRef);
        sqlite3_bind_int(s, 3, l.codCor);
        BindText(s, 4, l.tamanho);
        for (int p = 0; p < 6; ++p)
            sqlite3_bind_double(s, 5 + p, l.precos[p]);
        sqlite3_bind_double(s, 11, l.desconto);
        BindText(s, 12, l.dataAlt);
        sqlite3_bind_int(s, 13, l.ativo);
        if (l.obs)
            BindText(s, 14, *l.obs);
        else
            sqlite3_bind_null(s, 14);
    });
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

// Reference: the QVariant values of each row bound by their position, text as UTF-16.
void InsertBareStatement(benchmark::State& state) {
    InsertBare(state, LinhasVariantes(), [](sqlite3_stmt* s, const Variantes& row) {
        for (int column = 0; column < Columns; ++column)
            BindByPosition(s, column + 1, row[column]);
    });
}

} // namespace

BENCHMARK(InsertTQuery)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertNativeStatement)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertBareStatement)->MinTime(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The rows are made before any figure is taken, so that none of them is charged for it.
    LinhasNativas();
    LinhasVariantes();
    return RunWithRatios(argc, argv,
                         {{"InsertTQuery", "InsertNativeStatement"}, {"InsertTQuery", "InsertBareStatement"}});
}
