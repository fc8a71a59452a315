// Parse and write throughput of the JSON object model on a catalogue-like document of about
// 10 MB, beside RapidJSON and Qt's QJsonDocument on the same bytes. Every side starts from and
// ends in UTF-8.

#include "library/fmx/JSON.h"
#include "benchmarks/support/Ratios.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// Every benchmark works on the one document that Catalogue builds in memory. The parsers rebuild
// their tree on each pass, while the writers and the row lookup parse once before timing starts
// and then reuse that tree. Main pairs the object model's parse and write with each of the two
// other libraries by benchmark name.
constexpr double MinSeconds = 0.5;

// Arrays of catalogue rows with upper-case names, accented text, prices, quantities and flags.
const QByteArray& Catalogue() {
    // Generated on first use and then shared, so no benchmark may alter it. The first call comes
    // before each timed loop, which keeps the generation out of the figures. The fixed seed gives
    // repeated runs of a build the same document.
    static const QByteArray bytes = [] {
        QRandomGenerator random(11);
        QString text = "{\"REFERENCIAS\":[";
        // The limit counts UTF-16 units and is tested before each row, so the text ends slightly
        // above it. The UTF-8 bytes come out larger still, as each accented letter takes two.
        for (int row = 0; text.size() < 10'000'000; ++row) {
            if (row)
                text += ',';
            // Prices run from 0.00 to 499.99 and weights from 0.000 to 2.999. Every seventh row,
            // starting with row 0, is inactive.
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
    const QByteArray& bytes = Catalogue();
    for (auto _ : state) {
        // The conversion to UTF-16 is timed on purpose, because the constructor takes a QString
        // while the other parsers read the UTF-8 bytes directly. Freeing the tree at the end of
        // each pass counts too.
        TJSONObject document(QString::fromUtf8(bytes));
        benchmark::DoNotOptimize(document.length());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void ParseRapidJSON(benchmark::State& state) {
    const QByteArray& bytes = Catalogue();
    for (auto _ : state) {
        rapidjson::Document document;
        // The length is passed along, so the parser needs no terminating zero, and the source
        // bytes stay unchanged for the next pass.
        document.Parse(bytes.constData(), std::size_t(bytes.size()));
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void ParseQJsonDocument(benchmark::State& state) {
    const QByteArray& bytes = Catalogue();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document.isObject());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void WriteTJSONObject(benchmark::State& state) {
    const TJSONObject document(QString::fromUtf8(Catalogue()));
    for (auto _ : state) {
        const QByteArray bytes = document.toUtf8();
        benchmark::DoNotOptimize(bytes.size());
    }
    // All three writers are rated by the size of the catalogue, not of their own output, so their
    // rates share one base. Output lengths can differ: RapidJSON writes 12.50 as 12.5.
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

void WriteRapidJSON(benchmark::State& state) {
    rapidjson::Document document;
    document.Parse(Catalogue().constData(), std::size_t(Catalogue().size()));
    for (auto _ : state) {
        // A fresh buffer per pass, so its growth is part of the measured cost.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetSize());
    }
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

void WriteQJsonDocument(benchmark::State& state) {
    const QJsonDocument document = QJsonDocument::fromJson(Catalogue());
    for (auto _ : state) {
        // Compact matches the catalogue, which has no whitespace between its tokens; the default
        // format would add indentation.
        const QByteArray bytes = document.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(bytes.size());
    }
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

// Name lookups of an importer reading every row of the document.
void LookupRows(benchmark::State& state) {
    const TJSONObject document(QString::fromUtf8(Catalogue()));
    // The document spells this name in upper case and the result is used unchecked, so the
    // benchmark relies on lookups that ignore case. The price below is asked for in the same way.
    const TJSONArray* rows = document.getJSONArray("referencias");
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < rows->length(); ++i) {
            const TJSONObject* row = rows->getJSONObject(i);
            // Adding all three results to the sum keeps each lookup in use.
            sum += row->getDouble("preco_ref") + row->getInt("QTDE_EST") + row->getString("COD_REF").size();
        }
        benchmark::DoNotOptimize(sum);
    }
    // An item is one row, meaning three lookups by name.
    state.SetItemsProcessed(state.iterations() * rows->length());
}

} // namespace

BENCHMARK(ParseTJSONObject)->MinTime(MinSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRapidJSON)->MinTime(MinSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseQJsonDocument)->MinTime(MinSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTJSONObject)->MinTime(MinSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRapidJSON)->MinTime(MinSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteQJsonDocument)->MinTime(MinSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(LookupRows)->MinTime(MinSeconds)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // These strings must equal the registered function names, so renaming a benchmark means
    // changing them here. LookupRows has no counterpart and is left out of the pairs.
    return RunWithRatios(argc, argv,
                         {{"ParseTJSONObject", "ParseRapidJSON"},
                          {"ParseTJSONObject", "ParseQJsonDocument"},
                          {"WriteTJSONObject", "WriteRapidJSON"},
                          {"WriteTJSONObject", "WriteQJsonDocument"}});
}
