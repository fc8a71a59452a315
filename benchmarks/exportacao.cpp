// The picture export of the catalogue with details: every reference of the demo world's first company
// (300 references, their variants' pictures and their detail pictures) written as files by the export,
// which reads them from the company database through its own connection, beside the bare writing of
// the same blobs with QFile (read beforehand). Each figure carries its files per second.

#include "benchmarks/support/BancoEmpresa.h"
#include "benchmarks/support/Ratios.h"
#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "sales/uExportacaoArquivos.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct TBase {
    TBase() {
        const TDemoWorld mundo{TDemoWorldOptions()};
        const TDemoCompany& empresa = mundo.Empresas().first();
        TDemoPictures figuras;
        arquivo = DataFolder::Banco() + "demo.db";
        BuildDemoDatabase(mundo, empresa, figuras, arquivo);
        pedido.Tipo = "R";
        pedido.Detalhes = true;
        pedido.Banco = arquivo;
        pedido.ChaveEmpresa = empresa.Chave;
        pedido.SqlDetalhes = banco.Global().sqlDetalhes.SQL();
        TConnection db(arquivo);
        TQuery refs(&db, "SELECT referencia FROM referencia ORDER BY referencia");
        for (refs.Open(); !refs.Eof(); refs.Next())
            pedido.Chaves << refs.FieldByName("referencia").AsString();
        // The same blobs, for the reference: every variant picture the export writes and every
        // detail picture of those variants.
        TQuery blobs(&db, "SELECT p.imagem FROM padronizacao p WHERE p.ativo = 1 AND p.imagem IS NOT NULL "
                          "AND p.bloqueio IN ('N', 'P') UNION ALL SELECT d.imagem FROM padronizacaodetalhe d "
                          "WHERE d.tipo = 'I'");
        for (blobs.Open(); !blobs.Eof(); blobs.Next())
            imagens << blobs.FieldByName("imagem").AsBytes();
    }
    TBancoEmpresa banco; // the data folder, and the data module whose query texts the export takes
    QString arquivo;
    TPedidoExportacao pedido;
    QList<QByteArray> imagens;
};

TBase& Base() {
    static TBase base;
    return base;
}

void ArquivosPorSegundo(benchmark::State& state, int arquivos) {
    state.counters["arquivos/s"] =
        benchmark::Counter(double(arquivos) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void ExportacaoReferencias(benchmark::State& state) {
    TBase& base = Base();
    int arquivos = 0;
    for (auto _ : state) {
        const TResultadoExportacao resultado = ExportarArquivos(base.pedido);
        if (!resultado.Erro.isEmpty()) {
            state.SkipWithError(resultado.Erro.toStdString().c_str());
            break;
        }
        arquivos = resultado.Arquivos;
    }
    ArquivosPorSegundo(state, arquivos);
}

void BareQFileReference(benchmark::State& state) {
    TBase& base = Base();
    const QString pasta = DataFolder::Imgs() + "referencia/";
    QDir().mkpath(pasta);
    for (auto _ : state) {
        int numero = 0;
        for (const QByteArray& imagem : std::as_const(base.imagens)) {
            QFile arquivo(pasta + QString::number(++numero) + ".png");
            if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(imagem) != imagem.size()) {
                state.SkipWithError("write failed");
                return;
            }
        }
    }
    ArquivosPorSegundo(state, int(base.imagens.size()));
}

} // namespace

BENCHMARK(ExportacaoReferencias)->MinTime(0.5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareQFileReference)->MinTime(0.5)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Base();
    return RunWithRatios(argc, argv, {{"ExportacaoReferencias", "BareQFileReference"}});
}
