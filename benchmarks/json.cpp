// Parse and write throughput of the JSON object model on a catalogue-like document of about
// 10 MB, beside Qt's QJsonDocument on the same bytes. Both sides start from and end in UTF-8.
//
// Each figure comes twice: heap_kept:0 with the allocator's defaults, and heap_kept:1 with glibc
// told to keep freed memory. The model holds a tree as many small values; where page faults are
// dear (virtual machines), the defaults hand the freed tree back to the system after every round
// and the next round pays to fault it in again, which hides the cost of the code itself.

#include "library/fmx/JSON.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void ApplyHeapPolicy(const benchmark::State& state) {
#ifdef __GLIBC__
    constexpr int defaultTopPad = 128 * 1024;
    mallopt(M_TOP_PAD, state.range(0) ? 256 * 1024 * 1024 : defaultTopPad);
#else
    (void)state;
#endif
}

// Arrays of catalogue rows with upper-case names, accented text, prices, quantities and flags.
const QByteArray& Catalogue() {
    static const QByteArray bytes = [] {
        QRandomGenerator random(11);
        QString text = "{\"REFERENCIAS\":[";
        for (int row = 0; text.size() < 10'000'000; ++row) {
            if (row)
                text += ',';
            text += "{\"COD_REF\":\"" + QString::number(100000 + row) +
                    "\",\"DESCRICAO_REF\":\"Sapatênis Couro Legítimo Café nº " + QString::number(row % 44) +
                    "\",\"PRECO_REF\":" + QString::number(random.bounded(50000) / 100.0, 'f', 2) +
                    ",\"PESO_REF\":" + QString::number(random.bounded(3000) / 1000.0, 'f', 3) +
                    ",\"QTDE_EST\":" + QString::number(random.bounded(900)) +
                    ",\"ATIVO_REF\":" + (row % 7 ? "true" : "false") +
                    ",\"OBS_REF\":null,\"CORES\":[{\"COD_COR\":" + QString::number(row % 97) +
                    ",\"NOME_COR\":\"Marrom Café\"},{\"COD_COR\":3,\"NOME_COR\":\"Preto\"}]}";
        }
        text += "]}";
        return text.toUtf8();
    }();
    return bytes;
}

void ParseTJSONObject(benchmark::State& state) {
    ApplyHeapPolicy(state);
    const QByteArray& bytes = Catalogue();
    for (auto _ : state) {
        TJSONObject document(QString::fromUtf8(bytes));
        benchmark::DoNotOptimize(document.length());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void ParseQJsonDocument(benchmark::State& state) {
    ApplyHeapPolicy(state);
    const QByteArray& bytes = Catalogue();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document.isObject());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void WriteTJSONObject(benchmark::State& state) {
    ApplyHeapPolicy(state);
    const TJSONObject document(QString::fromUtf8(Catalogue()));
    qint64 written = 0;
    for (auto _ : state) {
        const QByteArray bytes = document.toString().toUtf8();
        written += bytes.size();
    }
    state.SetBytesProcessed(written);
}

void WriteQJsonDocument(benchmark::State& state) {
    ApplyHeapPolicy(state);
    const QJsonDocument document = QJsonDocument::fromJson(Catalogue());
    qint64 written = 0;
    for (auto _ : state) {
        const QByteArray bytes = document.toJson(QJsonDocument::Compact);
        written += bytes.size();
    }
    state.SetBytesProcessed(written);
}

// Name lookups of an importer reading every row of the document.
void LookupRows(benchmark::State& state) {
    ApplyHeapPolicy(state);
    const TJSONObject document(QString::fromUtf8(Catalogue()));
    const TJSONArray* rows = document.getJSONArray("referencias");
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < rows->length(); ++i) {
            const TJSONObject* row = rows->getJSONObject(i);
            sum += row->getDouble("preco_ref") + row->getInt("QTDE_EST") + row->getString("COD_REF").size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * rows->length());
}

} // namespace

BENCHMARK(ParseTJSONObject)->ArgName("heap_kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseQJsonDocument)->ArgName("heap_kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTJSONObject)->ArgName("heap_kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteQJsonDocument)->ArgName("heap_kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LookupRows)->ArgName("heap_kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
