// The gallery over the demo world's catalogue (300 references, about five variants each) for one of
// its customers, lying and standing: listing the reference strip and building the tabs (CarregarRef,
// which ends in CriarAbas and the first tab's first reference), and tapping one reference (CarregarPad,
// its variants and the first one's picture). Each beside the bare run of what it read: the same
// statements with the same values, prepared once and stepped through SQLite directly, and the decode
// of the same pictures.
// Opening (AbrirGaleria) is the whole road of a new order, lying: the customer's references listed,
// a new gallery shown, until its reference tiles are first painted; beside the bare run of what that
// road read. Before the benchmarks run, the program prints what an open gallery adds to the process
// (resident memory once its pictures have settled) and what stays after it closed, at ratio 1 and 2.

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
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
        FCliente = FBanco.Conexao()
                       .ExecSQLScalar("SELECT c.codigo FROM cliente c INNER JOIN clienteendereco e "
                                      "ON e.cliente = c.codigo AND e.tipo = '00' ORDER BY c.codigo LIMIT 1")
                       .toInt();
        TfrmPadrao::ClosePause = 0;
    }
    ~TGaleriaDemo() {
        delete FGaleria.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FDM.AtualizarConexao(nullptr);
        dmSincronia = nullptr;
    }

    // A new order for the customer, its references listed, as the main window starts one.
    std::unique_ptr<TPedido> NovoPedido() {
        auto pedido = std::make_unique<TPedido>(&FDM);
        pedido->FCliente->Load(FCliente);
        dmGlobal->ListarReferenciaCliente(dmGlobal->sqlReferencias, QDate::currentDate(), *pedido->FCliente,
                                          FDM.FConfig.FRepresentante.FCodigo, QString(), false);
        return pedido;
    }

    // A new gallery on a new order, lying at that display scale, shown (its first paint still to come).
    static TfrmGaleria* NovaGaleria(std::unique_ptr<TPedido> pedido, qreal escala) {
        auto* galeria = new TfrmGaleria;
        frmGaleria = galeria;
        galeria->SetDisplayScale(escala);
        galeria->SetTipo(TTipoGaleria::tgPedido);
        galeria->setPedido(std::move(pedido));
        galeria->SetClientSize(1280, 771);
        galeria->show();
        return galeria;
    }

    // The gallery the load and tap benchmarks work on, made on first use.
    void Preparar() {
        if (FGaleria)
            return;
        FGaleria = NovaGaleria(NovoPedido(), 1);
        FOrientacao = TOrientacao::Paisagem;
        QApplication::processEvents();
    }

    // The tablet's screen, lying or standing; a turn lays the window out before anything is measured.
    void Orientar(TOrientacao orientacao) {
        Preparar();
        if (FOrientacao == orientacao)
            return;
        FOrientacao = orientacao;
        const QSize tamanho = orientacao == TOrientacao::Paisagem ? QSize(1280, 771) : QSize(771, 1280);
        FGaleria->SetClientSize(tamanho.width(), tamanho.height());
        QApplication::processEvents();
    }

    // The reference a tap loads: the first of the strip.
    QString Referencia() {
        Preparar();
        return FGaleria->ListaRef().first()->FIndex;
    }

    TConnection& Conexao() { return FBanco.Conexao(); }
    TfrmGaleria& Galeria() {
        Preparar();
        return *FGaleria;
    }
    // The gallery of the other benchmarks becomes the open one again after another one closed.
    void Restaurar() { frmGaleria = FGaleria; }

private:
    const TDemoWorld FMundo{TDemoWorldOptions()};
    TdmSincronia FDM;
    TBancoEmpresa FBanco;
    int FCliente = 0;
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

// Notes the first paint of a reference tile anywhere in the application.
class TPrimeiraPintura final : public QObject {
public:
    TPrimeiraPintura() { QCoreApplication::instance()->installEventFilter(this); }
    ~TPrimeiraPintura() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Pintou() const { return FPintou; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && qobject_cast<TRefItem*>(alvo))
            FPintou = true;
        return false;
    }

private:
    bool FPintou = false;
};

// The road of a new order up to the first reference tile painted; the gallery stays open.
TfrmGaleria* AbrirAtePintar(qreal escala) {
    TPrimeiraPintura pintura;
    TfrmGaleria* galeria = TGaleriaDemo::NovaGaleria(GDemo->NovoPedido(), escala);
    while (!pintura.Pintou())
        QApplication::processEvents();
    return galeria;
}

// Lets the open gallery finish what it does after its first paint.
TfrmGaleria* Assentar(TfrmGaleria* galeria) {
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return galeria;
}

// Closes the gallery as its back action does, and lets it go.
void Fechar(TfrmGaleria* galeria) {
    const QPointer<TfrmGaleria> janela = galeria;
    janela->VoltarClickExecute();
    for (int i = 0; i < 5 && janela; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete janela.data();
    GDemo->Restaurar();
}

void AbrirGaleria(benchmark::State& state) {
    for (auto _ : state) {
        TfrmGaleria* galeria = AbrirAtePintar(1);
        state.PauseTiming();
        Fechar(galeria);
        state.ResumeTiming();
    }
}

void AbrirGaleriaPuro(benchmark::State& state) {
    TfrmGaleria* galeria = nullptr;
    TConsultasCapturadas consultas(GDemo->Conexao().Handle(), [&] { galeria = AbrirAtePintar(1); });
    Fechar(galeria);
    int figuras = 0;
    for (auto _ : state)
        figuras = consultas.Executar();
    state.counters["consultas"] = double(consultas.Consultas());
    state.counters["figuras"] = double(figuras);
}

// Resident memory once the allocator has handed back what it keeps free, so that the figures count
// what is in use rather than what building the demo company left behind.
double ResidenteMB() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = statm.readAll().split(' ');
    return campos.size() > 1 ? campos.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

// Resident memory and SQLite's page cache of the company connection, as text.
QString Memoria() {
    int cache = 0;
    int maximo = 0;
    sqlite3_db_status(GDemo->Conexao().Handle(), SQLITE_DBSTATUS_CACHE_USED, &cache, &maximo, 0);
    return QString("%1 MB (page cache %2 MB)")
        .arg(ResidenteMB(), 0, 'f', 1)
        .arg(cache / 1048576.0, 0, 'f', 1);
}

// What an open gallery (its reference listing included) adds to the process at the screen's ratio,
// and what stays once it closed; twice, the first time with what a first opening puts in place for
// the life of the process.
void MedirMemoria() {
    const qreal escala = qApp->devicePixelRatio();
    std::printf("Resident memory at ratio %.0f, gallery never opened: %s\n", escala, qPrintable(Memoria()));
    for (int vez = 1; vez <= 2; ++vez) {
        TfrmGaleria* galeria = Assentar(AbrirAtePintar(escala));
        std::printf("  opening %d, settled: %s\n", vez, qPrintable(Memoria()));
        Fechar(galeria);
        Assentar(nullptr);
        std::printf("  closed: %s\n", qPrintable(Memoria()));
    }
    std::fflush(stdout);
}

void RegistrarBenchmarks() {
    benchmark::RegisterBenchmark("AbrirGaleria/Paisagem", AbrirGaleria)
        ->MinTime(0.5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AbrirGaleriaPuro/Paisagem", AbrirGaleriaPuro)
        ->MinTime(0.5)
        ->Unit(benchmark::kMillisecond);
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
    GDemo = &demo;
    MedirMemoria();
    if (demo.Galeria().ListaRef().isEmpty()) {
        std::fprintf(stderr, "The gallery listed no reference of the demo company.\n");
        return 1;
    }
    RegistrarBenchmarks();
    return RunWithRatios(argc, argv,
                         {{"AbrirGaleria/Paisagem", "AbrirGaleriaPuro/Paisagem"},
                          {"CarregarRef/Paisagem", "CarregarRefPuro/Paisagem"},
                          {"CarregarRef/Retrato", "CarregarRefPuro/Retrato"},
                          {"CarregarPad/Paisagem", "CarregarPadPuro/Paisagem"},
                          {"CarregarPad/Retrato", "CarregarPadPuro/Retrato"}});
}
