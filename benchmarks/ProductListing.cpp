// The gallery's product listing under a grouping rule over a catalogue of 30,000 colour
// variants, beside the same SELECT text stepped through bare on the same file.

#include "benchmarks/support/BancoEmpresa.h"
#include "benchmarks/support/Ratios.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// With five variants each, 6000 references make the 30,000 rows of padronizacao.
constexpr int Referencias = 6000;
constexpr int VariantesPorReferencia = 5;
// Has to fall within the validity of price table T1 inserted below, 2025-01-01 to 2025-12-31.
const QDate Dia(2025, 6, 1);

// Fills one company database in its constructor. Both benchmarks then only list from it, so they
// share the same rows and the same file.
class Catalogo final {
public:
    Catalogo() {
        TConnection& db = FBanco.Conexao();
        // One transaction spans the roughly 42,000 inserts, which would otherwise each commit on
        // their own.
        TTransaction transacao(db);
        db.ExecScript(
            "INSERT INTO linha (codigo, descricao) VALUES ('L1', 'Feminino');"
            "INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim, "
            "todosrepres, todosclientes, prontaentrega) "
            "VALUES (1, 'T1', 'Geral', 0, '2025-01-01', '2025-12-31', 1, 1, 0)");
        int codigo = 0;
        // r = 0 gives R00000ZW, r = 1 gives R00000XY and r = 2 gives R00001ZW, so the 6000
        // references share 3000 prefixes.
        for (int r = 0; r < Referencias; ++r) {
            // Pairs of references that differ only in their last two characters.
            const QString ref = QString("R%1%2").arg(r / 2, 5, 10, QChar('0')).arg(r % 2 ? "XY" : "ZW");
            db.ExecSQL(
                "INSERT INTO referencia (referencia, nome, descricao, bloqueado, emlinha, linha, taminicial, "
                "tamfinal, tamanho) "
                "VALUES (:r, :r, 'Couro', 0, 'S', 'L1', '34', '36', '34 35 36')",
                {{"r", ref}});
            db.ExecSQL("INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia) VALUES (:c, 1, :r)",
                       {{"c", r + 1}, {"r", ref}});
            // The code runs on across references: reference r holds codes 5r+1 to 5r+5, under
            // padroniz 0 to 4.
            for (int v = 0; v < VariantesPorReferencia; ++v)
                db.ExecSQL("INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, bloqueio, "
                           "semimagem) VALUES (:c, 1, 'Cor', :r, :p, 'N', 0)",
                           {{"c", ++codigo}, {"r", ref}, {"p", QString::number(v)}});
        }
        db.ExecSQL("INSERT INTO configuracoes (grupo, parametro, valor) "
                   "VALUES ('PEDVENDA', 'AGRUPAR_PRODUTOS_MOBILE', '2')");
        transacao.Commit();
        // Reopened only after the commit, so the connection the benchmarks use starts on the
        // complete catalogue, grouping parameter included.
        FBanco.Global().sqlConn().Close();
        FBanco.Global().sqlConn().Open();
    }

    // Declared before FBanco, which takes its address, and therefore destroyed after it.
    TdmSincronia FDM;
    TBancoEmpresa FBanco{&FDM};
};

// Built on the first call, which both benchmarks make before their timed loop, so filling the
// tables is not measured.
Catalogo& Compartilhado() {
    static Catalogo catalogo;
    return catalogo;
}

void ListagemAgrupada(benchmark::State& state) {
    Catalogo& catalogo = Compartilhado();
    TQuery query;
    for (auto _ : state) {
        catalogo.FBanco.Global().ListarReferenciaRepres(query, Dia, 7, true, false, false, {}, false);
        benchmark::DoNotOptimize(query.RecordCount());
    }
}

void SelectDireto(benchmark::State& state) {
    Catalogo& catalogo = Compartilhado();
    TQuery query;
    // The arguments must stay equal to those in ListagemAgrupada, or the two figures would time
    // different statements.
    catalogo.FBanco.Global().ListarReferenciaRepres(query, Dia, 7, true, false, false, {}, false);
    // A connection of its own (with the system's SQL functions), stepping through every row.
    TConnection db(catalogo.FBanco.Conexao().Path());
    // Taken before the loop, so composing the text is left out of this figure.
    const QString texto = query.SQL();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.ExecSQL(texto));
}

} // namespace

BENCHMARK(ListagemAgrupada)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectDireto)->MinTime(0.5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"ListagemAgrupada", "SelectDireto"}});
}
