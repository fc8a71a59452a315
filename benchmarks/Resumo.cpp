// The order summary with 300 items: handing the order over (a card for every item, one footer
// refresh at the end), one footer refresh of an unchanged order and one after the order discount
// changed, each beside one bare pass of the net-price formula
// over the same 300 items.

#include "benchmarks/support/BancoEmpresa.h"
#include "benchmarks/support/Ratios.h"
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "platform/db/Connection.h"
#include "sales/uGaleria.h"
#include "sales/uResumo.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int Itens = 300;
// Ten sizes at 2 pairs each give the 20 pairs set on every item below; the first and last also
// match taminicial and tamfinal of the references. Change them together.
const QStringList Tamanhos = {"34", "35", "36", "37", "38", "39", "40", "41", "42", "43"};

// A company database with 300 references in one variant each, priced in table 1 under term 1,
// and a gallery holding an order of one item of each, with its summary window.
class Resumo final {
public:
    Resumo() : FBanco(&FDM) {
        // The global data module and its connection are in place before the gallery, the order and
        // the items are made; the destructor takes them away last.
        dmSincronia = &FDM;
        FDM.AtualizarConexao(&FBanco.Conexao());
        // Client, price table and payment term all get code 1, the codes the order is given below.
        // The term's descontomax of 5 covers both order discounts used here, 4 and 5.
        FBanco.Conexao().ExecScript(
            "INSERT INTO cliente (codigo, nome, lcred, datacadastro, cnpj) VALUES (1, 'Cliente', 0, "
            "'2024-01-01', '1');"
            "INSERT INTO tabelapreco (id, codigo, descricao, alterarcomissao) VALUES (1, 'T1', 'Tabela', 0);"
            "INSERT INTO prazopagamento (id, codigo, descricao, status) VALUES (1, '30', '30 dias', 'A');"
            "INSERT INTO tabelaprazo (codigo, tabelapreco, prazopagamento, descontomax, percacrescimo) "
            "VALUES (1, 1, 1, 5, 0);");
        // Prices rise by 0.37 an item, from 50 for R0 to 160.63 for R299, so the items do not
        // share one price.
        for (int i = 0; i < Itens; ++i) {
            const QString ref = QString("R%1").arg(i);
            FBanco.Conexao().ExecSQL("INSERT INTO referencia (referencia, nome, taminicial, tamfinal, tamanho, "
                                     "grade) VALUES (:r, :r, '34', '43', :t, 'G')",
                                     {{"r", ref}, {"t", Tamanhos.join(',')}});
            FBanco.Conexao().ExecSQL("INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz) "
                                     "VALUES (:c, 1, 'Preto', :r, '01')",
                                     {{"c", i + 1}, {"r", ref}});
            FBanco.Conexao().ExecSQL("INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, preco, "
                                     "pdescto) VALUES (:c, 1, :r, :p, 2)",
                                     {{"c", i + 1}, {"r", ref}, {"p", 50 + i * 0.37}});
        }
        // Comes before CriarResumoPedido below; the destructor ends it by passing an empty
        // registration.
        RegistrarResumo();
        FGaleria = new TfrmGaleria();
        frmGaleria = FGaleria;
        FGaleria->SetTipo(TTipoGaleria::tgPedido);
        TPedido& pedido = *FGaleria->Pedido();
        // The order's client, table, term and discounts are set before the loop, since the items
        // are priced through the gallery that holds this order.
        pedido.FCliente->FCodigo = 1;
        pedido.FTabelaPreco->setCodigo(1);
        pedido.FPrazoPagamento->setCodigo(1);
        pedido.setDesconto(4);
        pedido.setDescontoTabela(2);
        for (int i = 0; i < Itens; ++i) {
            auto item = std::make_unique<TListaCompraItem>(&FDM);
            item->FReferencia = QString("R%1").arg(i);
            item->FPadronizacao = "01";
            item->FCor = "Preto";
            for (const QString& tamanho : Tamanhos)
                item->FGrade.append({tamanho, 2, "G", false});
            // The multiplier cycles through 1, 2 and 3: item 0 counts 20 pairs, item 1 counts 40
            // and item 2 counts 60, or 12,000 pairs over the 300 items.
            item->FMult = 1 + i % 3;
            item->setPares(20);
            item->AplicarPreco(FGaleria->CalcularPrecos(item->FReferencia, "01", ""), false);
            // The order's list takes ownership here, and item is null afterwards.
            pedido.FListaCompra->Add(std::move(item));
        }
        // static_cast checks nothing, so the registered summary must really be a TfrmResumo.
        FResumo = static_cast<TfrmResumo*>(CriarResumoPedido());
        FResumo->resize(1280, 727);
        // The summary gets a bare pointer to a list the order still owns, so it has to be released
        // before the gallery.
        FResumo->setLista(pedido.FListaCompra.get());
    }
    // Undoes the constructor backwards: the summary, then the gallery with its order, and only
    // then the connection and the global data module they were made under.
    ~Resumo() {
        LiberarResumoPedido();
        delete FGaleria.data();
        // Deferred deletions normally wait for an event loop. Sending them here destroys those
        // objects while the data module is still connected.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegistrarResumoPedido({});
        FDM.AtualizarConexao(nullptr);
        dmSincronia = nullptr;
    }

    // The pointers are borrowed from the order's list and hold only while its items stay there.
    QList<TListaCompraItem*> ItensPedido() const {
        QList<TListaCompraItem*> itens;
        for (const auto& item : *FGaleria->Pedido()->FListaCompra)
            itens << item.get();
        return itens;
    }
    // Every card goes, as when the summary is released.
    void Esvaziar() {
        // Removing from the end keeps the remaining indexes valid.
        while (FResumo->ContarResumoItens() > 0)
            FResumo->RemoveItem(FResumo->ContarResumoItens() - 1);
        // Carries out pending deferred deletions now, so they do not pile up from one iteration to
        // the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // FBanco is built with the address of FDM, so this order of declaration matters.
    TdmSincronia FDM;
    TBancoEmpresa FBanco;
    // Turns null by itself if the window is destroyed elsewhere, which makes the delete in the
    // destructor harmless.
    QPointer<TfrmGaleria> FGaleria;
    TfrmResumo* FResumo = nullptr;
};

// Made in main, after the application object and before the benchmarks run.
Resumo* GMundo = nullptr;

// Valid only once main has set GMundo.
Resumo& Mundo() {
    return *GMundo;
}

// Only AddItens and the count are timed; emptying the summary happens while the clock is paused.
// The last iteration leaves its cards in place for the benchmarks that follow.
void EntregarPedido(benchmark::State& state) {
    Resumo& r = Mundo();
    const QList<TListaCompraItem*> itens = r.ItensPedido();
    for (auto _ : state) {
        state.PauseTiming();
        r.Esvaziar();
        state.ResumeTiming();
        r.FResumo->AddItens(itens);
        benchmark::DoNotOptimize(r.FResumo->ContarResumoItens());
    }
    state.counters["cartoes"] = double(r.FResumo->ContarResumoItens());
}

void AtualizarRodape(benchmark::State& state) {
    Resumo& r = Mundo();
    // With a benchmark filter on the command line EntregarPedido may not have run, so the cards
    // are added here, outside the timed loop.
    if (r.FResumo->ContarResumoItens() == 0)
        r.FResumo->AddItens(r.ItensPedido());
    for (auto _ : state)
        r.FResumo->UpdateFooter();
}

// The order discount changed (every item repriced), then the refresh, which writes the restore copy.
void AtualizarRodapeAlterado(benchmark::State& state) {
    Resumo& r = Mundo();
    if (r.FResumo->ContarResumoItens() == 0)
        r.FResumo->AddItens(r.ItensPedido());
    TPedido& pedido = *r.FGaleria->Pedido();
    bool alterna = false;
    for (auto _ : state) {
        // The order starts at 4, so the discounts run 5, 4, 5 and so on. Each iteration thus makes
        // a real change; setting the same value again would not.
        alterna = !alterna;
        pedido.setDesconto(alterna ? 5 : 4);
        r.FResumo->UpdateFooter();
    }
    // An odd number of iterations ends on 5. Going back to 4 and refreshing leaves the order as
    // the constructor made it.
    pedido.setDesconto(4);
    r.FResumo->UpdateFooter();
}

// The yardstick for the other three: net unit price times pairs times multiplier, summed over the
// items with no window involved.
void CalcularLiquidoPuro(benchmark::State& state) {
    const QList<TListaCompraItem*> itens = Mundo().ItensPedido();
    for (auto _ : state) {
        double soma = 0;
        for (TListaCompraItem* item : itens)
            soma += CalcularLiquido(item->UnitarioBruto(), item->VrDesconto(), item->PDesconto(),
                                    item->DescontoPedido(), item->DescontoTabelaPedido()) *
                    item->Pares() * item->FMult;
        // Without a use of the sum the compiler could drop the loop.
        benchmark::DoNotOptimize(soma);
    }
}

} // namespace

BENCHMARK(EntregarPedido)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(AtualizarRodape)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(AtualizarRodapeAlterado)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(CalcularLiquidoPuro)->MinTime(0.5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared after app and so destroyed before it, as widgets need a living QApplication.
    Resumo mundo;
    GMundo = &mundo;
    return RunWithRatios(argc, argv,
                         {{"EntregarPedido", "CalcularLiquidoPuro"}, {"AtualizarRodape", "CalcularLiquidoPuro"},
                          {"AtualizarRodapeAlterado", "CalcularLiquidoPuro"}});
}
