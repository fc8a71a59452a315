/*
 * Tests a grid that shows its rows page by page, with fixed pages in front of the data pages and a
 * row of dots that follows the current page. Each test calls Build from the fixture, drives the
 * grid with page requests, cell selections or pan gestures, and reads back pages, rows and events.
 * A page request or swipe can start an animated slide, so WaitForSlide runs before the new page is
 * read, while Move is followed by reads at once.
 */
#include "library/fmx/PageGrid.h"
#include "library/fmx/JSON.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Row i holds order 1000 + i and a total of 150.75 * (i + 1), so an order number read from the
// grid tells its place in the data: 1013 is row 13, counted from 0.
std::unique_ptr<TJSONArray> Orders(int count) {
    auto rows = std::make_unique<TJSONArray>();
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<TJSONObject>();
        row->put("NUM_PV", QString::number(1000 + i));
        row->put("NOME_CL", QString("Calçados Cliente %1").arg(i));
        row->put("TOTAL_PV", QString::number(150.75 * (i + 1), 'f', 2));
        rows->put(std::move(row));
    }
    return rows;
}

TGestureEventInfo Pan(int flags, QPointF at) {
    return GestureStep(igiPan, flags, at);
}

// A grid 300 x 248 (ten rows of 22 under the header) on a form, with an optional fixed page.
class PagedGrid : public ::testing::Test {
protected:
    // Has to run before a test touches grid or dots, which are null until then. A test that builds
    // twice deletes the old grid first, because the form stays the same and would otherwise hold
    // both.
    void Build(int rows, bool fixedPage, qreal ratio = 1) {
        // The duration is set on the class and not on this grid, so it outlives the test; the
        // destructor sets it to 200 for whatever runs next.
        TQKPageSlide::SetDuration(30);
        form.SetDisplayScale(ratio);
        form.SetClientSize(320, 290);
        Ground(&form, Qt::white);
        grid = new TQKPageGrid(&form);
        grid->SetBounds(10, 10, 300, 248);
        for (const auto& [name, field, width] :
             {std::tuple{"Pedido", "NUM_PV", 70}, {"Cliente", "NOME_CL", 140}, {"Total", "TOTAL_PV", 90}}) {
            TQKTableViewColumn* column = grid->Columns()->Add();
            column->setName(name);
            column->setFieldName(field);
            column->setWidth(float(width));
        }
        grid->Columns()->GetItem(2)->setDisplayFormat("R$ #,###,##0.00");
        grid->Columns()->GetItem(2)->setHorzAlign(TTextAlign::Trailing);
        if (fixedPage) {
            summary = new TRectangle(&form);
            summary->Fill()->SetColor(QColor(0x46, 0x82, 0xB4));
            grid->FixedPages().setControl(grid->FixedPages().Add(), summary);
        }
        dots = new TQKDotz(&form);
        dots->SetBounds(10, 262, 300, 20);
        dots->setButtonSize(14);
        grid->setDots(dots);
        // The array is a temporary that is destroyed when this statement ends, so nothing later
        // may reach the rows through it.
        grid->setNData(*Orders(rows));
        form.show();
    }
    ~PagedGrid() override { TQKPageSlide::SetDuration(200); }

    // Slides advance through the event loop, so events are pumped in slices of up to 10 ms. After
    // 2 seconds the wait gives up, and a stuck slide then fails the caller's checks instead of
    // hanging the run.
    void WaitForSlide() {
        QElapsedTimer waited;
        waited.start();
        while (grid->Moving() && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The first column's texts the table draws now.
    QStringList ShownOrders() {
        QStringList texts;
        // The handler fills a local list by reference, so it is taken off again before the return;
        // left in place, the next drawing would write to a list that no longer exists.
        grid->TableView()->SetOnCellDraw(
            [&](QObject*, QPainter&, int Col, int, QRectF&, const QString& Value, bool&) {
                if (Col == 0)
                    texts << Value;
            });
        // The texts are returned right after this, so the cells have to be drawn within this call
        // and not in a later paint event.
        grid->TableView()->getBitmap(1);
        grid->TableView()->SetOnCellDraw({});
        return texts;
    }

    TForm form;
    TQKPageGrid* grid = nullptr;
    TQKDotz* dots = nullptr;
    TRectangle* summary = nullptr;
};

} // namespace

TEST_F(PagedGrid, DataPagesFollowTheFixedPagesAndTheLastHoldsTheRest) {
    Build(25, true);
    // 25 rows at 10 a page make data pages of 10, 10 and 5; the fixed page in front brings the
    // count to 4, with indexes 0 to 3.
    EXPECT_EQ(grid->RowsPerPage(), 10);
    EXPECT_EQ(grid->PageCount(), 4);
    EXPECT_EQ(dots->Pages(), 4);
    EXPECT_EQ(grid->PageIndex(), 0);
    EXPECT_TRUE(summary->Visible());
    int changes = 0;
    grid->SetOnChange([&](QObject*) { ++changes; });
    // Page 3 is the third data page. It begins at row 20 and holds the last five rows, 1020 to
    // 1024.
    grid->setPageIndex(3);
    ASSERT_TRUE(grid->Moving());
    WaitForSlide();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid->PageIndex(), 3);
    EXPECT_EQ(dots->PageIndex(), 3);
    EXPECT_EQ(grid->TableView()->RowCount(), 5);
    EXPECT_EQ(ShownOrders(), QStringList({"1020", "1021", "1022", "1023", "1024"}));
    // The two ends differ: 4 is past the last page and leaves page 3 in place, while -5 leads to
    // page 0, and without a slide.
    grid->setPageIndex(4);
    EXPECT_EQ(grid->PageIndex(), 3);
    grid->setPageIndex(-5);
    EXPECT_FALSE(grid->Moving());
    EXPECT_EQ(grid->PageIndex(), 0);
}

TEST_F(PagedGrid, SelectionsAndCellClicksReadTheRowsOfTheShownPage) {
    for (const bool fixedPage : {false, true}) {
        SCOPED_TRACE(fixedPage);
        Build(25, fixedPage);
        QStringList clicks;
        grid->SetOnCellClick([&](QObject*, int Col, int Row, const QString& Value) {
            clicks << QString("%1 %2 %3").arg(Col).arg(Row).arg(Value);
        });
        // The fixed page pushes the data pages up by one, so index 2 with it and index 1 without
        // it both show data rows 10 to 19.
        grid->Move(fixedPage ? 2 : 1);
        // y = 71 falls in row 3 of the page (71 / 22, rounded down), which is data row 10 + 3.
        grid->TableView()->SelectRowXY(10, 22 * 3 + 5);
        ASSERT_NE(grid->SelectedItem(), nullptr);
        EXPECT_EQ(grid->SelectedItem()->getString("NUM_PV"), "1013");
        // x = 80 lies beyond the first column's width of 70, so this hits column 1. The event
        // gives the row within the page, 4, while the value comes from data row 14.
        grid->TableView()->SelectRowXY(80, 22 * 4 + 5);
        EXPECT_EQ(clicks.last(), "1 4 Calçados Cliente 14");
        grid->TableView()->SelectRowXY(80, 22 * 9 + 5); // a row the page has
        EXPECT_EQ(grid->SelectedItem()->getString("NUM_PV"), "1019");
        // The click handler refers to this pass's list, so the grid goes before that list does.
        delete grid;
        grid = nullptr;
    }
}

TEST_F(PagedGrid, SwipesOnTheTableTurnPagesOnlyPastAHundredUnits) {
    Build(25, false);
    QStringList heard;
    grid->SetOnPageNext([&](QObject*) { heard << "next"; });
    grid->SetOnPageBack([&](QObject*) { heard << "back"; });
    TControl* content = grid->TableView()->Content();
    // 250 to 150 is exactly 100 units and turns nothing; the next swipe ends at 149, which makes
    // 101 and is enough.
    content->CMGesture(Pan(gfBegin, {250, 100}));
    content->CMGesture(Pan(gfEnd, {150, 100}));
    EXPECT_FALSE(grid->Moving());
    EXPECT_EQ(grid->PageIndex(), 0);
    content->CMGesture(Pan(gfBegin, {250, 100}));
    content->CMGesture(Pan(gfEnd, {149, 100}));
    WaitForSlide();
    EXPECT_EQ(grid->PageIndex(), 1);
    content->CMGesture(Pan(gfBegin, {250, 100}));
    content->CMGesture(Pan(gfEnd, {100, 100}));
    WaitForSlide();
    content->CMGesture(Pan(gfBegin, {250, 100}));
    content->CMGesture(Pan(gfEnd, {100, 100})); // on the last page: heard, and the page stays
    WaitForSlide();
    EXPECT_EQ(grid->PageIndex(), 2);
    // Four swipes went left but three were heard: the one of 100 units raised no event, the one on
    // the last page did.
    EXPECT_EQ(heard, QStringList({"next", "next", "next"}));
    content->CMGesture(Pan(gfBegin, {100, 100}));
    content->CMGesture(Pan(gfEnd, {250, 100}));
    WaitForSlide();
    EXPECT_EQ(grid->PageIndex(), 1);
    EXPECT_EQ(heard.last(), "back");
}

TEST_F(PagedGrid, WithoutRowsThereIsNoPageAndNewDataReplacesTheOld) {
    Build(0, false);
    EXPECT_EQ(grid->PageCount(), 0);
    // With no page to go to, both requests must simply pass.
    grid->setPageIndex(0);
    grid->First();
    EXPECT_EQ(dots->Pages(), 0);
    grid->setNData(*Orders(3));
    grid->setNData(*Orders(12));
    // 12 rows make one full page and one of 2.
    EXPECT_EQ(grid->PageCount(), 2);
    grid->Clear();
    EXPECT_EQ(grid->Data(), nullptr);
    EXPECT_EQ(grid->PageCount(), 0);
}

TEST_F(PagedGrid, PicturesWithASelectedRowAtRatiosOneAndTwo) {
    for (const qreal ratio : {1.0, 2.0}) {
        Build(25, false, ratio);
        grid->TableView()->setFontSize(12.5f);
        grid->Move(1);
        // Locked dots take a page without asking their change handler, so the second dot is marked
        // for the picture without a page request going back to the grid.
        dots->SetLocked(true);
        dots->setPageIndex(1);
        dots->SetLocked(false);
        grid->TableView()->SelectRowXY(10, 22 * 2 + 5);
        const QImage shot = RenderAt(form, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("page-grid-%1x.png").arg(ratio)));
        EXPECT_EQ(grid->SelectedItem()->getString("NUM_PV"), "1012");
        // Both go before the next pass, whose Build puts a new pair on the same form.
        delete grid;
        delete dots;
    }
}
