// Typing into a picker of 20,000 rows: the time per keystroke of the picker's filter (the
// filter-and-re-check form, over the server-database picker's rows) including the frame drawn
// after it, beside Qt's QListView over a QSortFilterProxyModel of the same texts with a
// case-insensitive fixed-string filter, drawn into a picture of the same size.

#include "benchmarks/support/Ratios.h"

#include "library/fmx/JSON.h"
#include "lookups/uPesquisaBanco.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 20'000;
constexpr int Width = 500, Height = 500;

QString Nome(int row) {
    static const char* const Tipos[] = {"Bota cano alto", "Sandália rasteira", "Tênis casual",  "Sapatilha",
                                        "Mocassim couro", "Chinelo",           "Scarpin salto", "Botina"};
    return QStringLiteral("%1 %2 nº %3").arg(QString::fromUtf8(Tipos[row % 8])).arg(row).arg(33 + row % 12);
}

// What the user types, one keystroke at a time, then erases.
const QStringList Teclas{"b", "bo", "bot", "bota", "bot", "bo", "b", ""};

const QStringList& Nomes() {
    static const QStringList nomes = [] {
        QStringList lista;
        for (int r = 0; r < Rows; ++r)
            lista.append(Nome(r));
        return lista;
    }();
    return nomes;
}

struct TCenaPesquisa {
    TForm Form;
    TRectangle* Host = new TRectangle(&Form);
    std::unique_ptr<TJSONArray> Dados = std::make_unique<TJSONArray>();
    TPesquisaBanco* Pesquisa;

    TCenaPesquisa() {
        Form.SetDisplayScale(1);
        Form.SetClientSize(Width, Height);
        Host->SetBounds(0, 0, Width, Height);
        Form.show();
        for (int r = 0; r < Rows; ++r) {
            auto banco = std::make_unique<TJSONObject>();
            banco->put("codigo", QString::number(r));
            banco->put("nome", Nomes()[r]);
            Dados->put(std::move(banco));
        }
        Pesquisa = new TPesquisaBanco(Host);
        Pesquisa->setData(Dados.get());
        Pesquisa->Popup();
    }
};

// Made once in main, while the application lives.
TCenaPesquisa* Cena = nullptr;

void FiltrarPesquisa(benchmark::State& state) {
    TCenaPesquisa& cena = *Cena;
    QImage frame(QSize(Width, Height), QImage::Format_ARGB32_Premultiplied);
    int tecla = 0;
    for (auto _ : state) {
        cena.Pesquisa->EditPesquisa()->SetText(Teclas[tecla]);
        cena.Form.render(&frame);
        // The event loop runs between two keystrokes.
        QApplication::processEvents();
        tecla = (tecla + 1) % Teclas.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void FiltrarQListView(benchmark::State& state) {
    QStringListModel model(Nomes());
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QListView view;
    view.setModel(&proxy);
    view.setUniformItemSizes(true);
    view.resize(Width, Height);
    QImage frame(QSize(Width, Height), QImage::Format_ARGB32_Premultiplied);
    int tecla = 0;
    for (auto _ : state) {
        proxy.setFilterFixedString(Teclas[tecla]);
        view.render(&frame);
        QApplication::processEvents();
        tecla = (tecla + 1) % Teclas.size();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(FiltrarPesquisa)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(FiltrarQListView)->MinTime(0.5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer abertura;
    abertura.start();
    TCenaPesquisa cena;
    QApplication::processEvents();
    std::printf("Opening the picker with %d rows: %.1f ms\n", Rows, abertura.nsecsElapsed() / 1e6);
    Cena = &cena;
    return RunWithRatios(argc, argv, {{"FiltrarPesquisa", "FiltrarQListView"}});
}
