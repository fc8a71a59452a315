// The gallery over the demo world's catalogue (300 references, about five variants each) for one of
// its customers, lying and standing: listing the reference strip and building the tabs (CarregarRef,
// which ends in CriarAbas and the first tab's first reference), and tapping one reference (CarregarPad,
// its variants and the first one's picture). Each beside the bare run of what it read: the same
// statements with the same values, prepared once and stepped through SQLite directly, and the decode
// of the same pictures.

#include "benchmarks/support/BancoEmpresa.h"
#include "benchmarks/support/ConsultasCapturadas.h"
#include "benchmarks/support/Ratios.h"
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/uPadrao.h"
#include "platform/db/Connection.h"
#include "sales/uGaleria.h"
#include "sales/uGaleriaItens.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoPictures.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The company that turns on the gallery's extras (rank badges, suggested prices), else the first one.
const TDemoCompany& EmpresaGaleria(const TDemoWorld& mundo) {
    for (const TDemoCompany& empresa : mundo.Empresas())
        if (empresa.Chave == "AURORA")
            return empresa;
    return mundo.Empresas().first();
}

enum class TOrientacao { Paisagem, Retrato };

// The demo company's database open through the data modules, its references listed for a customer
// with an address (so that the ranking of its region applies), and the gallery open on a new order.
class TGaleriaDemo final {
public:
    TGaleriaDemo()
        : FBanco(&FDM, [this](const QString& arquivo) {
              const TDemoCompany& empresa = EmpresaGaleria(FMundo);
              TDemoPictures figuras;
              BuildDemoDatabase(FMundo, empresa, figuras, arquivo);
          }) {
        dmSincronia = &FDM;
        FDM.AtualizarConexao(&FBanco.Conexao());
        FDM.FConfig.FTipoRepres = "R";
        FDM.FConfig.FRepresentante.FCodigo = FMundo.Contas().first().CodigoFabrica.toInt();
        const int cliente =
            FBanco.Conexao()
                .ExecSQLScalar("SELECT c.codigo FROM cliente c INNER JOIN clienteendereco e "
                               "ON e.cliente = c.codigo AND e.tipo = '00' ORDER BY c.codigo LIMIT 1")
                .toInt();
        auto pedido = std::make_unique<TPedido>(&FDM);
        pedido->FCliente->Load(cliente);
        dmGlobal->ListarReferenciaCliente(dmGlobal->sqlReferencias, QDate::currentDate(), *pedido->FCliente,
                                          FDM.FConfig.FRepresentante.FCodigo, QString(), false);
        TfrmPadrao::ClosePause = 0;
        FGaleria = new TfrmGaleria;
        frmGaleria = FGaleria;
        FGaleria->SetDisplayScale(1);
        FGaleria->SetTipo(TTipoGaleria::tgPedido);
        FGaleria->setPedido(std::move(pedido));
        Orientar(TOrientacao::Paisagem);
        FGaleria->show();
        QApplication::processEvents();
    }
    ~TGaleriaDemo() {
        delete FGaleria.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FDM.AtualizarConexao(nullptr);
        dmSincronia = nullptr;
    }

    // The tablet's screen, lying or standing; a turn lays the window out before anything is measured.
    void Orientar(TOrientacao orientacao) {
        if (FOrientacao == orientacao)
            return;
        FOrientacao = orientacao;
        const QSize tamanho = orientacao == TOrientacao::Paisagem ? QSize(1280, 771) : QSize(771, 1280);
        FGaleria->SetClientSize(tamanho.width(), tamanho.height());
        QApplication::processEvents();
    }

    // The reference a tap loads: the first of the strip.
    QString Referencia() const { return FGaleria->ListaRef().first()->FIndex; }

    TConnection& Conexao() { return FBanco.Conexao(); }
    TfrmGaleria& Galeria() { return *FGaleria; }

private:
    const TDemoWorld FMundo{TDemoWorldOptions()};
    TdmSincronia FDM;
    TBancoEmpresa FBanco;
    QPointer<TfrmGaleria> FGaleria;
    std::optional<TOrientacao> FOrientacao;
};

// Made in main, after the application object and before the benchmarks run.
TGaleriaDemo* GDemo = nullptr;

void CarregarReferencias(benchmark::State& state, TOrientacao orientacao) {
    GDemo->Orientar(orientacao);
    TfrmGaleria& galeria = GDemo->Galeria();
    for (auto _ : state)
        galeria.CarregarRef();
    state.counters["referencias"] = double(galeria.ListaRef().size());
    state.counters["abas"] = double(galeria.Abas().size());
}

void TocarReferencia(benchmark::State& state, TOrientacao orientacao) {
    GDemo->Orientar(orientacao);
    TfrmGaleria& galeria = GDemo->Galeria();
    const QString referencia = GDemo->Referencia();
    for (auto _ : state)
        galeria.CarregarPad(referencia, 0, true);
    state.counters["variantes"] = double(galeria.Vertical().size());
}

// What `trabalho` reads, captured from one run of it in that orientation, then run bare.
void ConsultasPuras(benchmark::State& state, TOrientacao orientacao,
                    const std::function<void(TfrmGaleria&)>& trabalho) {
    GDemo->Orientar(orientacao);
    TConsultasCapturadas consultas(GDemo->Conexao().Handle(), [&] { trabalho(GDemo->Galeria()); });
    int figuras = 0;
    for (auto _ : state)
        figuras = consultas.Executar();
    state.counters["consultas"] = double(consultas.Consultas());
    state.counters["figuras"] = double(figuras);
}

void CarregarRefPuro(benchmark::State& state, TOrientacao orientacao) {
    ConsultasPuras(state, orientacao, [](TfrmGaleria& galeria) { galeria.CarregarRef(); });
}

void CarregarPadPuro(benchmark::State& state, TOrientacao orientacao) {
    const QString referencia = GDemo->Referencia();
    ConsultasPuras(state, orientacao,
                   [&referencia](TfrmGaleria& galeria) { galeria.CarregarPad(referencia, 0, true); });
}

void RegistrarBenchmarks() {
    const struct {
        const char* nome;
        TOrientacao orientacao;
    } orientacoes[] = {{"Paisagem", TOrientacao::Paisagem}, {"Retrato", TOrientacao::Retrato}};
    for (const auto& o : orientacoes) {
        const TOrientacao orientacao = o.orientacao;
        const std::string sufixo = std::string("/") + o.nome;
        const auto registrar = [&](const char* nome, void (*funcao)(benchmark::State&, TOrientacao)) {
            benchmark::RegisterBenchmark((nome + sufixo).c_str(),
                                         [funcao, orientacao](benchmark::State& s) { funcao(s, orientacao); })
                ->MinTime(0.5)
                ->Unit(benchmark::kMillisecond);
        };
        registrar("CarregarRef", CarregarReferencias);
        registrar("CarregarRefPuro", CarregarRefPuro);
        registrar("CarregarPad", TocarReferencia);
        registrar("CarregarPadPuro", CarregarPadPuro);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TGaleriaDemo demo;
    if (demo.Galeria().ListaRef().isEmpty()) {
        std::fprintf(stderr, "The gallery listed no reference of the demo company.\n");
        return 1;
    }
    GDemo = &demo;
    RegistrarBenchmarks();
    return RunWithRatios(argc, argv,
                         {{"CarregarRef/Paisagem", "CarregarRefPuro/Paisagem"},
                          {"CarregarRef/Retrato", "CarregarRefPuro/Retrato"},
                          {"CarregarPad/Paisagem", "CarregarPadPuro/Paisagem"},
                          {"CarregarPad/Retrato", "CarregarPadPuro/Retrato"}});
}
