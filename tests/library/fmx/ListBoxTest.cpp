/*
 * Checks how a list of 200 rows hides those outside the view and those a filter refuses. Visible()
 * tells whether a row belongs to the list as filtered, while Qt's isHidden() is also true for rows
 * merely scrolled far away.
 */
#include "library/fmx/ListBox.h"

#include "platform/ui/Form.h"

#include <gtest/gtest.h>

namespace {

class QKListBoxTest : public ::testing::Test {
protected:
    QKListBoxTest() {
        form.SetDisplayScale(1);
        form.SetClientSize(400, 300);
        list = new TQKListBox(&form);
        list->SetBounds(0, 0, 400, 300);
        form.show();
        list->BeginUpdateRows();
        for (int i = 0; i < 200; ++i) {
            auto* row = new TListBoxItem;
            // Odd rows are "Bota" and even rows "Sandália", so a filter on one word refuses every
            // second row.
            row->SetText(i % 2 ? QString("Bota %1").arg(i) : QString("Sandália %1").arg(i));
            row->SetHeight(50);
            row->SetAlign(TAlignLayout::Top);
            list->AddItem(row);
        }
        list->EndUpdateRows();
    }

    TForm form;
    TQKListBox* list;
};

TEST_F(QKListBoxTest, RowsFarFromTheViewAreHiddenFromQtButKeepTheirPlace) {
    TListBoxItem* far = list->ListItems(150);
    EXPECT_TRUE(far->Visible());
    EXPECT_TRUE(far->isHidden());
    EXPECT_EQ(far->Y(), 150 * 50);
    EXPECT_FALSE(list->ListItems(0)->isHidden());
    // Row 150 starts at 7500, far below the 300 units in view at first; scrolling there swaps the
    // roles of rows 150 and 0.
    list->SetViewportPosition({0, 150 * 50});
    EXPECT_FALSE(far->isHidden());
    EXPECT_TRUE(list->ListItems(0)->isHidden());
}

TEST_F(QKListBoxTest, FilterHidesRefusedRowsKeepsIndicesAndShowsTheTopAgain) {
    list->SetViewportPosition({0, 3000});
    list->SetFilterPredicate([](const QString& text) { return text.startsWith("Bota"); });
    EXPECT_EQ(list->ViewportPosition(), QPointF(0, 0));
    // Refused rows still count and keep their indices but take up no height, so row 1 moves to 0
    // and row 3 to 50.
    EXPECT_EQ(list->Count(), 200);
    EXPECT_FALSE(list->ListItems(0)->Visible());
    EXPECT_TRUE(list->ListItems(1)->Visible());
    EXPECT_EQ(list->ListItems(1)->Y(), 0);
    EXPECT_EQ(list->ListItems(3)->Y(), 50);
    EXPECT_FALSE(list->ListItems(1)->isHidden());
    // A row added under the filter is filtered as it comes.
    auto* row = new TListBoxItem;
    row->SetText("Sandália nova");
    list->AddFilteredItem(row);
    EXPECT_FALSE(row->Visible());
    // An empty predicate lifts the filter, and row 0 takes its 50 again.
    list->SetFilterPredicate({});
    EXPECT_TRUE(row->Visible());
    EXPECT_EQ(list->ListItems(1)->Y(), 50);
}

} // namespace
