// Scrolling a table of 10,000 JSON rows by 8 columns page by page: the time per frame of the
// table view (drawing the rows in view into its picture at display scale 2 and showing it),
// beside Qt's QTableView over the same texts in a QStandardItemModel, drawn into a picture of
// the same size at the same ratio.

#include "benchmarks/support/Ratios.h"

#include "library/fmx/JSON.h"
#include "library/fmx/TableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks draw the same cell texts into one off-screen picture over and over, moving the
// scroll position between frames. Cell is the single source of those texts: one side gets them
// through Data as JSON rows, the other as model items. Building the rows, columns and picture
// stays outside the timed loops.
constexpr int Rows = 10'000;
constexpr int Columns = 8;
constexpr int ViewWidth = 960, ViewHeight = 600;
constexpr float RowSize = 22;
constexpr qreal Ratio = 2;

// Columns 4 to 7 repeat the texts of columns 0 to 3. The price column cycles below 500.00: row 10
// gives 3.70, while row 1352 gives 50024 % 50000 = 24, so 0.24.
QString Cell(int row, int column) {
    switch (column % 4) {
    case 0:
        return QString::number(100000 + row);
    case 1:
        return QStringLiteral("Sapatênis Couro Legítimo nº %1").arg(row % 44);
    case 2:
        return QString::number((row * 37 % 50000) / 100.0, 'f', 2);
    default:
        return QStringLiteral("Cliente %1 Calçados Ltda.").arg(row);
    }
}

// Built on first call and kept for the life of the process. The keys C0 to C7 must match the field
// names ScrollTableView gives its columns.
const TJSONArray& Data() {
    static const std::unique_ptr<TJSONArray> rows = [] {
        auto array = std::make_unique<TJSONArray>();
        for (int r = 0; r < Rows; ++r) {
            auto row = std::make_unique<TJSONObject>();
            for (int c = 0; c < Columns; ++c)
                row->put(QStringLiteral("C%1").arg(c), Cell(r, c));
            array->put(std::move(row));
        }
        return array;
    }();
    return *rows;
}

void ScrollTableView(benchmark::State& state) {
    TQKTableView table;
    table.SetDisplayScale(Ratio);
    table.SetSize(ViewWidth, ViewHeight);
    table.Config()->setRowSize(RowSize);
    for (int c = 0; c < Columns; ++c) {
        TQKTableViewColumn* column = table.Columns()->Add();
        column->setFieldName(QStringLiteral("C%1").arg(c));
        column->setWidth(ViewWidth / float(Columns));
        if (c % 4 == 2)
            column->setDisplayFormat("#,##0.00");
    }
    table.LoadFromJson(Data());
    // 1920 by 1200 real pixels; setting the ratio on the picture lets painting go on in 960 by 600
    // logical units.
    QImage frame(QSize(ViewWidth, ViewHeight) * Ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(Ratio);
    const float page = table.Content()->Height();
    float top = 0;
    for (auto _ : state) {
        table.Content()->SetViewportPosition({0, top});
        table.InvalidateBuffer(true, Ratio);
        table.render(&frame);
        // Back to the first row once the next page would start past 220,000, the height of all
        // rows. With a page of 600, the tops run 0, 600, up to 219,600, then 0.
        top = top + page > Rows * RowSize ? 0 : top + page;
    }
    // One item is one frame.
    state.SetItemsProcessed(state.iterations());
}

void ScrollQTableView(benchmark::State& state) {
    QStandardItemModel model(Rows, Columns);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            model.setItem(r, c, new QStandardItem(Cell(r, c)));
    QTableView view;
    // The model comes before the column widths, since the header has no sections to size until it
    // knows the model's columns.
    view.setModel(&model);
    view.resize(ViewWidth, ViewHeight);
    view.verticalHeader()->setDefaultSectionSize(int(RowSize));
    view.verticalHeader()->hide();
    for (int c = 0; c < Columns; ++c)
        view.setColumnWidth(c, ViewWidth / Columns);
    QImage frame(QSize(ViewWidth, ViewHeight) * Ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(Ratio);
    const int page = view.viewport()->height();
    int top = 0;
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(top);
        view.render(&frame);
        top = top + page > Rows * int(RowSize) ? 0 : top + page;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(ScrollTableView)->MinTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollQTableView)->MinTime(0.5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Has to precede QApplication, which picks its platform plugin when constructed. A value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunWithRatios(argc, argv, {{"ScrollTableView", "ScrollQTableView"}});
}
