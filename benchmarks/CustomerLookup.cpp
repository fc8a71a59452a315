// The customer picker over 50,000 customers: opening it, searching by part of the name and
// listing the 300 rows, beside the same statement stepped through bare on the same file.

#include "benchmarks/support/BancoEmpresa.h"
#include "benchmarks/support/Ratios.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "lookups/uConsultaClientes.h"
#include "lookups/uPesquisaCliente.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Sets how many rows the fixture inserts; the number in each name is zero-padded to five digits,
// which 50000 just fills.
constexpr int Clientes = 50000;
const char* const Busca = "SILVA";

// The members depend on each other in declaration order: FBanco takes the address of FDM, and
// FPesquisa is given FHost and a query owned by FBanco. Reverse destruction therefore releases the
// picker first.
class Carteira final {
public:
    Carteira() {
        TConnection& db = FBanco.Conexao();
        // One transaction spans all the inserts, so SQLite doesn't commit each of the 50,000 rows
        // separately.
        TTransaction transacao(db);
        db.ExecScript("INSERT INTO representante (codigo, nome, cnpj) VALUES (5, 'Rep Cinco', ''), "
                      "(6, 'Rep Seis', '')");
        const char* const sobrenomes[] = {"SILVA", "SOUZA", "OLIVEIRA", "PEREIRA", "LIMA"};
        // The remainders fix the mix: c = 5 gives "CALCADOS 00005 SILVA" for representative 5,
        // while c = 20 is also a SILVA but goes to representative 6. Of the 10,000 SILVA rows,
        // 7,500 belong to representative 5.
        for (int c = 1; c <= Clientes; ++c)
            db.ExecSQL("INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, "
                       "representante, bloqueado, situacao) VALUES (:c, :c, :nome, 0, '2025-01-01', :cnpj, "
                       ":rep, 0, 'A')",
                       {{"c", c},
                        {"nome", QString("CALCADOS %1 %2").arg(c, 5, 10, QChar('0')).arg(sobrenomes[c % 5])},
                        {"cnpj", QString::number(10000000000000LL + c)},
                        {"rep", c % 4 ? 5 : 6}});
        transacao.Commit();
        FDM.FConfig.FRepresentante.FCodigo = 5;
        FDM.FConfig.FTipoRepres = "R";
        dmSincronia = &FDM;
        FHost.SetBounds(0, 0, 800, 600);
        FPesquisa = std::make_unique<TPesquisaCliente>(&FHost, 5, 0, 0, false, false);
        FPesquisa->setSQLPesquisa(&FBanco.Global().sqlClientePesquisa);
    }

    TdmSincronia FDM;
    TBancoEmpresa FBanco{&FDM};
    TRectangle FHost;
    std::unique_ptr<TPesquisaCliente> FPesquisa;
};

Carteira& Compartilhada() {
    // Filled on the first call and kept, so repeated benchmark runs reuse the same rows; both
    // callers fetch it before their timed loop.
    static Carteira carteira;
    return carteira;
}

// Open, type part of a name, press "Pesquisar", close: what the representative waits for.
void AbrirEFiltrar(benchmark::State& state) {
    Carteira& carteira = Compartilhada();
    TPesquisaCliente& pesquisa = *carteira.FPesquisa;
    for (auto _ : state) {
        pesquisa.setLayout(&carteira.FHost);
        pesquisa.Popup();
        FindComponentByStyle<TEdit>(pesquisa.RectContents(), "edtNome")->SetText(Busca);
        pesquisa.ButtonPesquisa()->Click();
        benchmark::DoNotOptimize(pesquisa.Lista()->Count());
        pesquisa.setIsOpen(false);
    }
}

void SelectDireto(benchmark::State& state) {
    Carteira& carteira = Compartilhada();
    // Uses the same name and representative 5 as the picker, so both sides search for the same
    // customers. Building the statement and opening the second connection stay outside the timing.
    const TConsultaPesquisa consulta = ConsultaClientes({.Nome = Busca}, {.Repres = 5});
    TConnection db(carteira.FBanco.Conexao().Path());
    for (auto _ : state)
        benchmark::DoNotOptimize(db.ExecSQL(consulta.SQL, consulta.Params));
}

} // namespace

BENCHMARK(AbrirEFiltrar)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectDireto)->MinTime(0.5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Subject first, then reference; both names must match the registered functions.
    return RunWithRatios(argc, argv, {{"AbrirEFiltrar", "SelectDireto"}});
}
