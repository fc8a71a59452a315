/*
 * Checks two small controls by numbers: where a flow layout places its children, and how a
 * progress bar clamps its value and works out its fraction.
 */
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Rectangle.h"

#include <gtest/gtest.h>

// Toolbar buttons line up from the right edge; a full row continues below.
TEST(FlowLayout, LinesChildrenUpFromTheRightInRows) {
    TFlowLayout bar;
    bar.SetSize(250, 100);
    QList<TRectangle*> buttons;
    for (float width : {100.f, 80.f, 60.f, 90.f}) {
        auto* button = new TRectangle(&bar);
        if (buttons.size() == 1)
            button->Margins()->SetRight(5);
        button->SetSize(width, 40);
        buttons.append(button);
    }
    EXPECT_EQ(buttons[0]->BoundsRect(), QRectF(150, 0, 100, 40));
    // 150 - 5 - 80 = 65, and the third starts at 65 - 60 = 5. The 90 wide one no longer fits, so
    // it opens a row at 250 - 90 = 160.
    EXPECT_EQ(buttons[1]->BoundsRect(), QRectF(65, 0, 80, 40));
    EXPECT_EQ(buttons[2]->BoundsRect(), QRectF(5, 0, 60, 40));
    EXPECT_EQ(buttons[3]->BoundsRect(), QRectF(160, 40, 90, 40));
    buttons[0]->SetVisible(false);
    // Without the first, 250 - 5 - 80 - 60 - 90 = 15, so the other three share one row.
    EXPECT_EQ(buttons[3]->BoundsRect(), QRectF(15, 0, 90, 40));
}

TEST(ProgressBar, KeepsItsValueBetweenMinimumAndMaximum) {
    TProgressBar bar;
    struct Case {
        double value, expected, fraction;
    };
    for (const Case& c : {Case{-5, 0, 0}, Case{25, 25, 0.25}, Case{150, 100, 1}}) {
        bar.SetValue(c.value);
        EXPECT_EQ(bar.Value(), c.expected);
        EXPECT_EQ(bar.Fraction(), c.fraction);
    }
    bar.SetMax(50);
    // Lowering the maximum pulls the stored 100 down with it.
    EXPECT_EQ(bar.Value(), 50);
    bar.SetMax(0); // an empty range shows nothing done
    EXPECT_EQ(bar.Fraction(), 0);
}
