// Saving and reloading an order of 200 items with full size grids, beside the same rows written
// by bare prepared statements in one transaction and read back by plain SELECTs; and loading an
// order of 20 items among 10 and among 1,000 stored orders, which should take the same time.

#include "benchmarks/support/BancoEmpresa.h"
#include "benchmarks/support/Ratios.h"
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "platform/db/Connection.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Banco prepares a database with the master rows an order refers to, connects a TdmSincronia to it
// and builds orders in memory. GravarECarregarPedido sends those orders through the data module,
// while InstrucoesPreparadas opens a second connection to the same kind of database and issues the
// SQL itself. CarregarPedido only reads, from databases that Armazenados fills once and keeps by
// order count. The codes used in the hand-written SQL have to match the rows Banco inserts.
constexpr int Itens = 200;
constexpr int ItensCarregados = 20;
// Twelve sizes at quantity 2 give the 24 pairs written literally in InstrucoesPreparadas, and 200
// * 12 = 2,400 grid rows per order.
const QStringList Tamanhos = {"33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44"};

// A company database with 200 references of one variant each, all sizes in range.
class Banco final {
public:
    Banco() {
        // The data module needs its connection before an order is saved or loaded through it.
        FDM.AtualizarConexao(&Conexao());
        Conexao().ExecScript(
            "INSERT INTO cliente (codigo, nome, lcred, datacadastro, cnpj) VALUES (1, 'Cliente', 0, "
            "'2024-01-01', '1');"
            "INSERT INTO tabelapreco (id, codigo, descricao) VALUES (1, 'T1', 'Tabela');"
            "INSERT INTO prazopagamento (id, codigo, descricao, status) VALUES (3, '30', '30 dias', 'L');");
        for (int i = 0; i < Itens; ++i) {
            const QString ref = QString("R%1").arg(i);
            Conexao().ExecSQL(
                "INSERT INTO referencia (referencia, nome, taminicial, tamfinal, tamanho, grade) "
                "VALUES (:r, :r, '33', '44', :t, 'G')",
                {{"r", ref}, {"t", Tamanhos.join(' ')}});
            // Variant codes are the item index plus one, R0 having 1 and R199 having 200;
            // InstrucoesPreparadas relies on this when it binds i + 1.
            Conexao().ExecSQL("INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz) "
                              "VALUES (:c, 1, 'Preto', :r, '01')",
                              {{"c", i + 1}, {"r", ref}});
        }
    }
    // Members are destroyed in reverse order, FBanco before FDM, so the module lets go of the
    // connection here, while it still exists.
    ~Banco() { FDM.AtualizarConexao(nullptr); }

    TConnection& Conexao() { return FBanco.Conexao(); }

    // Returns an order not yet saved, owned by the caller, pointing at the customer, price table
    // and payment term inserted by the constructor. itens must not exceed 200, since references
    // past R199 do not exist.
    std::unique_ptr<TPedido> Pedido(int itens = Itens) {
        auto pedido = std::make_unique<TPedido>(&FDM);
        pedido->FCliente->FCodigo = 1;
        pedido->FTabelaPreco->setCodigo(1);
        pedido->FPrazoPagamento->setCodigo(3);
        for (int i = 0; i < itens; ++i) {
            auto item = std::make_unique<TListaCompraItem>(&FDM);
            item->FReferencia = QString("R%1").arg(i);
            item->FPadronizacao = "01";
            for (const QString& tamanho : Tamanhos)
                item->FGrade.append({tamanho, 2, "G", false});
            pedido->FListaCompra->Add(std::move(item));
        }
        for (const int dias : {30, 60, 90}) {
            auto parcela = std::make_unique<TParcela>();
            parcela->FDias = dias;
            pedido->FParcelas->Add(std::move(parcela));
        }
        return pedido;
    }

    TdmSincronia FDM;

private:
    TBancoEmpresa FBanco;
};

void GravarECarregarPedido(benchmark::State& state) {
    Banco banco;
    for (auto _ : state) {
        // Building the order in memory is kept out of the time; saving and loading are what is
        // measured.
        state.PauseTiming();
        auto pedido = banco.Pedido();
        state.ResumeTiming();
        banco.FDM.GravarPedido(*pedido);
        // The code is read from the order after saving, so the load fetches the order just
        // written.
        auto lido = banco.FDM.CarregarPedido(pedido->FCodigo, true);
        benchmark::DoNotOptimize(lido->FListaCompra->Count());
    }
}

// A company database holding as many 20-item orders as the argument says, built once for all the
// runs of that argument; the order loaded is the one in the middle.
struct TArmazenados {
    Banco FBanco;
    int FMeio = 0;
};

TArmazenados& Armazenados(int quantidade) {
    // The map is allocated once and never freed, so these databases last until the process ends
    // and no Banco destructor runs during shutdown.
    static auto* bancos = new std::map<int, std::unique_ptr<TArmazenados>>;
    // Indexing creates an empty pointer for a new quantity, which the test below takes as the sign
    // to fill the database.
    std::unique_ptr<TArmazenados>& armazenados = (*bancos)[quantidade];
    if (!armazenados) {
        armazenados = std::make_unique<TArmazenados>();
        for (int p = 0; p < quantidade; ++p) {
            auto pedido = armazenados->FBanco.Pedido(ItensCarregados);
            armazenados->FBanco.FDM.GravarPedido(*pedido);
            // For 10 orders this is p = 5, for 1,000 it is p = 500, so the order loaded has others
            // stored before and after it.
            if (p == quantidade / 2)
                armazenados->FMeio = pedido->FCodigo;
        }
    }
    return *armazenados;
}

void CarregarPedido(benchmark::State& state) {
    // Fetched before the loop, so filling the database is not timed.
    TArmazenados& armazenados = Armazenados(int(state.range(0)));
    for (auto _ : state) {
        auto lido = armazenados.FBanco.FDM.CarregarPedido(armazenados.FMeio, true);
        // An incomplete order would load faster and make the figure meaningless, so it is reported
        // as an error.
        if (lido->FListaCompra->Count() != ItensCarregados)
            state.SkipWithError("o pedido não voltou inteiro");
    }
}

void InstrucoesPreparadas(benchmark::State& state) {
    Banco banco;
    // A connection of its own to the file Banco prepared, bypassing TConnection.
    SQLite::Database db(banco.Conexao().Path().toStdString(), SQLite::OPEN_READWRITE);
    for (auto _ : state) {
        SQLite::Transaction transacao(db);
        db.exec(
            "INSERT INTO pedido (tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, valortotal) "
            "VALUES ('', 1, 3, 1, 0, 0)");
        const int64_t pedido = db.getLastInsertRowid();
        // The statements are prepared anew in each iteration, so their preparation is part of the
        // measured time.
        SQLite::Statement item(db, "INSERT INTO pedidoitem (pedido, referencia, padronizacao, mult, pares) "
                                   "VALUES (?, ?, ?, 1, 24)");
        SQLite::Statement grade(
            db, "INSERT INTO pedidoitemgrade (pedidoitem, numero, quantidade) VALUES (?, ?, 2)");
        SQLite::Statement parcela(db, "INSERT INTO pedidoparcelas (pedido, dias) VALUES (?, ?)");
        for (int i = 0; i < Itens; ++i) {
            item.bind(1, pedido);
            item.bind(2, "R" + std::to_string(i));
            item.bind(3, i + 1);
            item.exec();
            item.reset();
            // Read before the grid inserts, which replace the last rowid with their own.
            const int64_t codigo = db.getLastInsertRowid();
            for (const QString& tamanho : Tamanhos) {
                grade.bind(1, codigo);
                grade.bind(2, tamanho.toStdString());
                grade.exec();
                grade.reset();
            }
        }
        for (const int dias : {30, 60, 90}) {
            parcela.bind(1, pedido);
            parcela.bind(2, dias);
            parcela.exec();
            parcela.reset();
        }
        transacao.commit();
        SQLite::Statement itens(db, "SELECT * FROM pedidoitem WHERE pedido = ?");
        SQLite::Statement grades(db, "SELECT * FROM pedidoitemgrade WHERE pedidoitem = ?");
        itens.bind(1, pedido);
        long long linhas = 0;
        while (itens.executeStep()) {
            // One grid query per item, 200 in all, bound to the item being stepped; the count
            // reaches 2,400 rows.
            grades.bind(1, itens.getColumn("codigo").getInt64());
            while (grades.executeStep())
                ++linhas;
            // Needed before the next item can be bound.
            grades.reset();
        }
        benchmark::DoNotOptimize(linhas);
    }
}

} // namespace

BENCHMARK(GravarECarregarPedido)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(InstrucoesPreparadas)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(CarregarPedido)
    ->ArgName("armazenados")
    ->Arg(10)
    ->Arg(1000)
    ->MinTime(0.5)
    ->Unit(benchmark::kMillisecond);

// The second pair sets 1,000 stored orders against 10: a ratio near 1 means loading does not slow
// down as orders accumulate.
int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"GravarECarregarPedido", "InstrucoesPreparadas"},
                          {"CarregarPedido/armazenados:1000", "CarregarPedido/armazenados:10"}});
}
