/*
 * Checks a table that draws JSON rows under configurable columns. Most tests add columns, load
 * rows and attach a cell-draw handler, which records the row, area and text of the cells as they
 * are drawn; others tap the table or look at its picture. Whether the handler is attached before
 * or after loading matters, because loading can itself draw.
 */
#include "library/fmx/TableView.h"
#include "library/fmx/JSON.h"
#include "platform/ui/Form.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Rows {"COD": i, "NOME": "Cliente i", "VALOR": "<i * 1000.5>"}.
std::unique_ptr<TJSONArray> Clients(int count) {
    // COD is stored as a number and VALOR as text with one decimal, so row 2 holds 2 and "2001.0".
    // The caller owns the array. Where a test passes *Clients(n) directly, the array is gone after
    // that statement, so later drawing must not depend on it.
    auto rows = std::make_unique<TJSONArray>();
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<TJSONObject>();
        row->put("COD", i);
        row->put("NOME", QString("Cliente %1 Calçados Ltda.").arg(i));
        row->put("VALOR", QString::number(i * 1000.5, 'f', 1));
        rows->put(std::move(row));
    }
    return rows;
}

void AddColumn(TQKTableView& table, const QString& name, const QString& field, float width,
               const QString& format = {}) {
    TQKTableViewColumn* column = table.Columns()->Add();
    column->setName(name);
    column->setFieldName(field);
    column->setWidth(width);
    column->setDisplayFormat(format);
}

} // namespace

TEST(QKTableView, DrawsOnlyTheRowsInViewFromTheScrolledTop) {
    struct Case {
        int rows;
        float viewport;
        float scrolled;
        int first, last;
        qreal firstTop;
    };
    // With rows of 30 the first one drawn is the scroll offset divided by 30, rounded down: 45
    // gives row 1. Its text area starts at 30 - 45 + 1 = -14, the 1 being the inset. Drawing goes
    // two rows past the last one showing, so 5 and 6 rather than 3 and 4, and the third case stops
    // at its last row, 2.
    const Case cases[] = {{10, 100, 0, 0, 5, 1}, {10, 100, 45, 1, 6, -14}, {3, 400, 0, 0, 2, 1}};
    for (const Case& c : cases) {
        TQKTableView table;
        table.Config()->setHeaderVisible(false);
        table.Config()->setRowSize(30);
        table.SetSize(300, c.viewport);
        AddColumn(table, "Nome", "NOME", 200);
        table.setRowCount(c.rows);
        table.Content()->SetViewportPosition({0, c.scrolled});
        QList<int> seen;
        qreal firstTop = 0;
        table.SetOnCellDraw([&](QObject*, QPainter&, int, int Row, QRectF& Area, const QString&, bool&) {
            if (seen.isEmpty())
                firstTop = Area.top();
            seen.append(Row);
        });
        // Draws at once with the handler in place; the checks below read what it recorded.
        table.InvalidateBuffer(true, 1);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.first(), c.first) << c.scrolled;
        EXPECT_EQ(seen.last(), c.last) << c.scrolled;
        EXPECT_EQ(firstTop, c.firstTop) << c.scrolled;
    }
}

TEST(QKTableView, CellTextsComeFromTheKeyTheHandlerAndTheDisplayFormat) {
    TJSONArray rows(R"([{"V":"1234.5"},{"V":"abc"},{"V":""},{"V":1234.5},{"V":"7"},{}])");
    TQKTableView table;
    table.SetSize(300, 200);
    AddColumn(table, "Valor", "V", 150, "R$ #,###,##0.00");
    AddColumn(table, "Linha", "", 100);
    // Called for both columns but fills in only the second, which has no field to read from.
    table.SetOnGetValue([](QObject*, int Col, int Row, QString& Value) {
        if (Col == 1)
            Value = QString("linha %1").arg(Row);
    });
    QMap<std::pair<int, int>, QString> texts;
    table.SetOnCellDraw([&](QObject*, QPainter&, int Col, int Row, QRectF&, const QString& Value, bool&) {
        texts[{Col, Row}] = Value;
    });
    // The draw handler had to be set before this, as loading is what draws the cells here.
    table.LoadFromJson(rows);
    // A floating-point JSON value reads as its two-decimal text, and is formatted too.
    const QString shown[] = {"R$ 1.234,50", "0", "0", "R$ 1.234,50", "R$ 7,00", "0"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(texts.value({0, r}), shown[r]) << r;
    EXPECT_EQ(texts.value({1, 4}), "linha 4");
}

TEST(QKTableView, ARowCountBeyondTheRowsDrawsEmptyRows) {
    TQKTableView table;
    table.SetSize(300, 200);
    AddColumn(table, "Nome", "NOME", 200);
    table.LoadFromJson(*Clients(2));
    table.setRowCount(5);
    QStringList texts;
    table.SetOnCellDraw(
        [&](QObject*, QPainter&, int, int, QRectF&, const QString& Value, bool&) { texts << Value; });
    table.InvalidateBuffer(true, 1);
    // There is one column, so one call per row. Row 4 has no JSON object behind it and must give
    // an empty text.
    EXPECT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[4], "");
}

TEST(QKTableView, LongTextsEndInThreeDotsAsLongAsFits) {
    TQKTableView table;
    table.SetSize(300, 100);
    AddColumn(table, "Nome", "NOME", 80);
    AddColumn(table, "Estreito", "NOME", 8);
    table.LoadFromJson(*Clients(1));
    const QImage& picture = table.getBitmap(1);
    // The picture is as wide as the columns together, 80 + 8, not as the table's 300.
    EXPECT_EQ(picture.width(), 88);
    // The narrow column shows nothing: not even one letter and "..." fit in 2 units.
    for (int x = 82; x < 87; ++x)
        for (int y = 5; y < 18; ++y)
            EXPECT_GT(picture.pixelColor(x, y).green(), 150) << x << "," << y;
}

TEST(QKTableView, TapsSelectTheRowAndReportTheCellAndNothingBelowTheLastRow) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetClientSize(400, 300);
    auto* table = new TQKTableView(&form);
    table->SetBounds(0, 0, 400, 300);
    table->Config()->setRowSize(30);
    AddColumn(*table, "Código", "COD", 100);
    AddColumn(*table, "Nome", "NOME", 200);
    table->LoadFromJson(*Clients(4));
    form.show();
    QStringList events;
    table->SetOnCellClick([&](QObject*, int Col, int Row, const QString& Value) {
        events << QString("click %1 %2 %3").arg(Col).arg(Row).arg(Value);
    });
    table->SetOnSelectionChange([&](QObject* Sender) {
        events << QString("selected %1").arg(static_cast<TQKTableView*>(Sender)->SelectedIndex());
    });
    struct Case {
        QPoint at;
        QStringList expected;
    };
    // The header takes the first 28 units, and the rest divided by 30 is the row: 75 gives row 2,
    // while 200 would be row 6 of only 4. The cell click is reported before the selection change.
    const Case cases[] = {
        {{150, 28 + 75}, {"click 1 2 Cliente 2 Calçados Ltda.", "selected 2"}},
        {{100, 28 + 15}, {"click 0 0 0", "selected 0"}}, // a column border counts for the left one
        {{350, 28 + 45}, {"selected 1"}},                // right of the last column
        {{150, 28 + 200}, {}},                           // below the last row: nothing
    };
    for (const Case& c : cases) {
        events.clear();
        Tap(form, c.at);
        EXPECT_EQ(events, c.expected) << c.at.y();
    }
    // The tap below the last row left the earlier selection in place.
    EXPECT_EQ(table->SelectedRow()->getString("NOME"), "Cliente 1 Calçados Ltda.");
    table->setRowCount(4);
    EXPECT_EQ(table->SelectedIndex(), 1);
    // Setting the same count keeps the selection, but a different one drops it, even though row 1
    // would still exist.
    table->setRowCount(3);
    EXPECT_EQ(table->SelectedIndex(), -1);
}

TEST(QKTableView, ColumnsExpandAndFollowTheirWidestText) {
    TQKTableView table;
    table.SetSize(400, 200);
    AddColumn(table, "Código", "COD", 60);
    AddColumn(table, "Nome", "NOME", 100);
    AddColumn(table, "Valor", "VALOR", 80);
    table.Config()->setExpandCol(1);
    table.LoadFromJson(*Clients(3));
    // The expanding column gets what the others leave, 260, in place of its own 100, and its
    // header cell has to match.
    EXPECT_FLOAT_EQ(table.Columns()->GetItem(1)->Width(), 400 - 60 - 80);
    EXPECT_FLOAT_EQ(table.Header()->getItem(1)->Width(), 400 - 60 - 80);
    table.Config()->setExpandCol(7); // beyond the columns: ignored
    table.Columns()->GetItem(0)->setWidth(-5);
    EXPECT_FLOAT_EQ(table.Columns()->GetItem(0)->Width(), 0);

    TQKTableView sized;
    sized.SetSize(400, 200);
    AddColumn(sized, "Nome", "NOME", 100);
    sized.Columns()->GetItem(0)->setAutoSize(true);
    sized.LoadFromJson(*Clients(3));
    // With automatic size the width of 100 grows to fit the client names.
    EXPECT_GT(sized.Columns()->GetItem(0)->Width(), 100);
}

// Rows already drawn are drawn again on new columns, like the header: a grid that sets its columns
// for its width after a resize shows every column's texts under their captions.
TEST(QKTableView, RowsFollowColumnsChangedAfterTheyWereDrawn) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetClientSize(400, 200);
    auto* table = new TQKTableView(&form);
    table->SetAlign(TAlignLayout::Client);
    AddColumn(*table, "Nome", "NOME", 300);
    AddColumn(*table, "Valor", "VALOR", 100);
    qreal valorLeft = -1;
    table->SetOnCellDraw([&](QObject*, QPainter&, int Col, int, QRectF& Area, const QString&, bool&) {
        if (Col == 1)
            valorLeft = Area.left();
    });
    table->LoadFromJson(*Clients(2));
    form.show();
    RenderAt(form, 1);
    EXPECT_EQ(valorLeft, 300 + table->Config()->CellPadding());
    // The rows are not loaded again: the new columns have to find their fields in the data the
    // table already has.
    table->Columns()->Clear();
    AddColumn(*table, "Nome", "NOME", 150);
    AddColumn(*table, "Valor", "VALOR", 100);
    // Reset so that a value other than -1 proves the cells were really drawn again.
    valorLeft = -1;
    RenderAt(form, 1);
    EXPECT_EQ(valorLeft, 150 + table->Config()->CellPadding());
    EXPECT_FLOAT_EQ(table->Header()->getItem(0)->Width(), 150);
}

TEST(QKTableView, AColumnForgetsAHeaderCellThatWentAway) {
    TQKTableView table;
    AddColumn(table, "Nome", "NOME", 100);
    EXPECT_NE(table.Columns()->GetItem(0)->Control(), nullptr);
    table.Config()->setHeaderVisible(false);
    // The column must drop its pointer along with the header cell; otherwise the setWidth below
    // would reach for a cell that no longer exists.
    EXPECT_EQ(table.Columns()->GetItem(0)->Control(), nullptr);
    table.Columns()->GetItem(0)->setWidth(50); // no cell to follow
    EXPECT_FLOAT_EQ(table.Columns()->GetItem(0)->Width(), 50);
}

TEST(QKTableView, PicturesWithASelectedRowAtRatiosOneAndTwo) {
    for (const qreal ratio : {1.0, 2.0}) {
        TForm form;
        form.SetDisplayScale(ratio);
        form.SetClientSize(420, 200);
        auto* table = new TQKTableView(&form);
        table->SetAlign(TAlignLayout::Client);
        table->setFontSize(12.5f);
        table->Config()->setRowSize(24);
        AddColumn(*table, "Código", "COD", 60);
        AddColumn(*table, "Nome", "NOME", 180);
        AddColumn(*table, "Valor", "VALOR", 150, "R$ #,###,##0.00");
        table->Columns()->GetItem(2)->setHorzAlign(TTextAlign::Trailing);
        table->LoadFromJson(*Clients(12));
        // The height is counted from the top of the rows, without the header: 53 / 24 gives row 2.
        // The selection is made before the form is shown and must survive that.
        table->SelectRowXY(10, 24 * 2 + 5);
        form.show();
        const QImage shot = RenderAt(form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("table-%1x.png").arg(ratio)));
        EXPECT_EQ(table->SelectedIndex(), 2);
        // The buffer is in pixels and as wide as the columns: 60 + 180 + 150 = 390, doubled at
        // ratio 2.
        EXPECT_EQ(table->Buffer().width(), int(390 * ratio));
    }
}
