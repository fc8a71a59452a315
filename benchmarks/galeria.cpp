// The gallery over the demo world's Aurora catalogue (300 references, 1,500 colour variants):
// loading the references with their tabs, and one reference's variants in each orientation, each
// beside a bare SQLite run of the same queries plus the decoding of the same thumbnails.

#include "benchmarks/support/Ratios.h"
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Statement.h"
#include "sales/uGaleria.h"
#include "sales/uGaleriaItens.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoPictures.h"
#include "tools/demo_world/DemoWorld.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

class TAmbiente final {
public:
    TAmbiente() {
        qputenv("SARVELINKO_HOME", FPasta.path().toUtf8());
        QDir(FPasta.path()).mkpath("banco");
        TDemoPictures figuras;
        const TDemoCompany& aurora = FMundo.Empresas().first();
        BuildDemoDatabase(FMundo, aurora, figuras, FPasta.path() + "/banco/galeria.db");
        dmSincronia = &FDM;
        TdmGlobalHooks ganchos;
        LigarConexaoEmpresa(ganchos, FDM);
        FGlobal = std::make_unique<TdmGlobal>(ganchos);
        FGlobal->setBanco("galeria.db");
        FGlobal->sqlConn().Open();
        FDM.FConfig.FTipoRepres = "R";
        FDM.FConfig.FRepresentante.FCodigo = FMundo.Contas().first().CodigoFabrica.toInt();

        auto pedido = std::make_unique<TPedido>(&FDM);
        const int cliente = Conexao().ExecSQLScalar("SELECT MIN(codigo) FROM cliente").toInt();
        pedido->FCliente->Load(cliente);
        FGlobal->ListarReferenciaCliente(FGlobal->sqlReferencias, QDate::currentDate(), *pedido->FCliente,
                                         FDM.FConfig.FRepresentante.FCodigo, QString(), false);
        FReferencias = FGlobal->sqlReferencias.SQL();
        FGaleria = std::make_unique<TfrmGaleria>();
        FGaleria->SetDisplayScale(1);
        FGaleria->SetTipo(TTipoGaleria::tgPedido);
        FGaleria->setPedido(std::move(pedido));
        FGaleria->SetClientSize(1280, 771);
        FGaleria->show();
        QApplication::processEvents();
        FRef = FGaleria->ListaRef().isEmpty() ? QString() : FGaleria->ListaRef().first()->FIndex;
    }

    ~TAmbiente() {
        FGaleria.reset();
        FGlobal.reset();
        dmSincronia = nullptr;
    }

    TConnection& Conexao() { return FGlobal->sqlConn().Connection(); }
    void Orientar(bool retrato) {
        if (retrato)
            FGaleria->SetClientSize(771, 1280);
        else
            FGaleria->SetClientSize(1280, 771);
        QApplication::processEvents();
    }

    QTemporaryDir FPasta;
    TDemoWorld FMundo;
    TdmSincronia FDM;
    std::unique_ptr<TdmGlobal> FGlobal;
    std::unique_ptr<TfrmGaleria> FGaleria;
    QString FReferencias;
    QString FRef;
};

TAmbiente& Ambiente() {
    static TAmbiente ambiente;
    return ambiente;
}

void Decodificar(const QVariant& bytes) {
    QImage figura;
    figura.loadFromData(bytes.toByteArray());
    benchmark::DoNotOptimize(figura.width());
}

// ---- Measured

void CarregarRef(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    a.Orientar(false);
    for (auto _ : state) {
        a.FGaleria->CarregarRef();
        benchmark::DoNotOptimize(a.FGaleria->Abas().size());
    }
    state.counters["referencias"] = double(a.FGaleria->ListaRef().size());
}

void CarregarPad(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    const bool retrato = state.range(0) == 2;
    a.Orientar(retrato);
    for (auto _ : state) {
        a.FGaleria->CarregarPad(a.FRef, retrato ? 0 : -1, true);
        benchmark::DoNotOptimize(a.FGaleria->Vertical().size());
    }
    state.counters["variantes"] = double(a.FGaleria->Vertical().size());
}

// ---- Bare references: the same rows and thumbnails straight from SQLite

void SQLiteRef(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TConnection db(a.Conexao().Path());
    const QString thumb =
        "SELECT padronizacao.thumb FROM padronizacao WHERE padronizacao.produto = :produto "
        "AND padronizacao.ativo <> 0 AND padronizacao.bloqueio IN ('N','P') AND "
        "padronizacao.thumb IS NOT NULL ORDER BY COALESCE(padronizacao.imgprincipalprod, 0) "
        "DESC, COALESCE(padronizacao.personalizavel, 0), padronizacao.descricao LIMIT 1";
    for (auto _ : state) {
        TStatement refs(db, a.FReferencias);
        TStatement miniatura(db, thumb);
        while (refs.Step()) {
            const TParams produto{{"produto", refs.ColumnValue(0)}};
            miniatura.Reset();
            miniatura.Bind(produto);
            if (miniatura.Step())
                Decodificar(miniatura.ColumnValue(0));
        }
    }
}

void SQLitePad(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    const bool retrato = state.range(0) == 2;
    TConnection db(a.Conexao().Path());
    const QString sql =
        QString("SELECT DISTINCT p.produto, p.padroniz, p.descricao, p.%1 AS thumb FROM "
                "padronizacao p INNER JOIN tabelaprecoprods tp ON (tp.padronizacao = p.codigo "
                "OR tp.padronizacao IS NULL OR tp.padronizacao = -1) AND tp.referencia = "
                "p.produto WHERE p.ativo = 1 AND p.produto = :ref ORDER BY p.descricao%2")
            .arg(retrato ? "thumb_med" : "thumb", retrato ? " LIMIT 4" : "");
    const TParams ref{{"ref", a.FRef}};
    for (auto _ : state) {
        TStatement variantes(db, sql);
        variantes.Bind(ref);
        while (variantes.Step())
            Decodificar(variantes.ColumnValue(3));
    }
}

} // namespace

BENCHMARK(CarregarRef)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLiteRef)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(CarregarPad)->Arg(1)->Arg(2)->ArgName("orient")->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLitePad)->Arg(1)->Arg(2)->ArgName("orient")->MinTime(0.5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TAmbiente& a = Ambiente();
    std::printf("Galeria: %lld referências, referência %s\n",
                static_cast<long long>(a.FGaleria->ListaRef().size()), qPrintable(a.FRef));
    return RunWithRatios(argc, argv,
                         {{"CarregarRef", "SQLiteRef"},
                          {"CarregarPad/orient:1", "SQLitePad/orient:1"},
                          {"CarregarPad/orient:2", "SQLitePad/orient:2"}});
}
