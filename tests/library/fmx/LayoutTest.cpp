/*
 * Checks the layout controls by their resulting geometry, and a tappable rectangle by sending it
 * mouse events. The layout tests change one setting at a time on the same control, so each
 * expectation builds on the state left by the steps before it. The rectangle test needs a shown
 * form and a scroll box around the card, since a drag must scroll instead of running the action.
 */
#include "library/fmx/Layout.h"
#include "library/fmx/ColumnLayout.h"
#include "library/fmx/VertScrollBox.h"
#include "platform/ui/Action.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

TEST(QKColumnLayout, CellsKeepToTheColumnAndRowCount) {
    TQKColumnLayout grid;
    grid.SetSize(1097, 32);
    grid.SetColumns(4);
    QList<TLayout*> cells;
    for (int i = 0; i < 4; ++i)
        cells.append(new TLayout(&grid));
    // 1097 / 4 = 274.25, so cells take fractional widths and aren't rounded to whole pixels.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cells[i]->BoundsRect(), QRectF(274.25 * i, 0, 274.25, 32)) << i;
    // Two rows of a height of 64 keep the cells 32 high. With four columns the fourth cell still
    // belongs to the first row.
    grid.SetRows(2);
    grid.SetHeight(64);
    EXPECT_EQ(cells[3]->BoundsRect(), QRectF(274.25 * 3, 0, 274.25, 32));
    // Cells fill row by row: with two columns index 3 is column 1 of row 1, at 1097 / 2 = 548.5
    // and 32.
    grid.SetColumns(2);
    EXPECT_EQ(cells[3]->BoundsRect(), QRectF(548.5, 32, 548.5, 32));
    grid.SetColumns(0); // no cell size: the cells stay as they were
    EXPECT_FLOAT_EQ(grid.ItemWidth(), 548.5);
    EXPECT_TRUE(Ui::IsClassRegistered("TQKColumnLayout"));
}

TEST(QKLayout, SharesTheFreeLengthByWeight) {
    TQKLayout layout;
    layout.SetOrientation(TQKLayout::loVertical);
    layout.SetSize(300, 1016);
    auto* upper = new TLayout(&layout);
    upper->SetAlign(TAlignLayout::Top);
    auto* lower = new TLayout(&layout);
    lower->SetAlign(TAlignLayout::Client);
    // A control takes part in the sharing once an item refers to it. Both start with equal weight,
    // so 1016 is split into 508 each.
    for (TControl* c : {upper, lower})
        layout.AutoSizeComponents()->Add()->SetControl(c);
    EXPECT_FLOAT_EQ(upper->Height(), 508);
    EXPECT_FLOAT_EQ(lower->Height(), 508);

    auto* fixed = new TLayout(&layout);
    fixed->SetHeight(100);
    fixed->SetAlign(TAlignLayout::Bottom);
    // The new control has no item and keeps its 100, which leaves (1016 - 100) / 2 = 458 for each
    // of the others.
    layout.Resize();
    EXPECT_FLOAT_EQ(upper->Height(), 458);
    EXPECT_FLOAT_EQ(lower->Height(), 458);

    // Weights below 1 are raised to 1, as the next line shows.
    layout.AutoSizeComponents()->GetItem(0)->SetSize(0.5f);
    EXPECT_FLOAT_EQ(layout.AutoSizeComponents()->GetItem(0)->Size(), 1);
    // The weights are now 1 and 3: 916 / 4 = 229 for the upper control and 3 * 229 = 687 for the
    // lower, with no call to Resize().
    layout.AutoSizeComponents()->GetItem(1)->SetSize(3);
    EXPECT_FLOAT_EQ(upper->Height(), 229);
    EXPECT_FLOAT_EQ(lower->Height(), 687);
    EXPECT_EQ(TQKLayoutControlItem().GetDisplayName(), "Sem componente");

    // Sideways, the widths are shared the same way.
    TQKLayout row;
    row.SetSize(1000, 50);
    auto* left = new TLayout(&row);
    left->SetAlign(TAlignLayout::Left);
    row.AutoSizeComponents()->Add()->SetControl(left);
    EXPECT_FLOAT_EQ(left->Width(), 1000);
}

TEST(QKRectangle, RunsItsActionOnATapButNotAfterAPan) {
    TForm form;
    form.SetSize(300, 300);
    auto* box = new TQKVertScrollBox(&form);
    box->SetAlign(TAlignLayout::Client);
    auto* card = new TQKRectangle(box);
    // The card is three times as high as the form, so the box has room to scroll.
    card->SetBounds(0, 0, 300, 900);
    TAction action;
    int runs = 0;
    QObject* sender = nullptr;
    action.SetOnExecute([&](QObject* s) {
        ++runs;
        sender = s;
    });
    card->SetAction(&action);
    form.show();
    // Points are in the card's coordinates. A move carries no button of its own, just the held
    // ones, as Qt reports it. sendEvent() delivers at once, so the results can be checked right
    // after it.
    const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, card->mapToGlobal(p),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(card, &e);
    };
    send(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sender, card);
    // The finger moves up by 100 before the release, which makes this a pan: the count stays at 1
    // and the view scrolls down.
    send(QEvent::MouseButtonPress, {50, 200}, Qt::LeftButton);
    send(QEvent::MouseMove, {50, 100}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {50, 100}, Qt::NoButton);
    EXPECT_EQ(runs, 1);
    EXPECT_GT(box->ViewportPosition().y(), 0);
}
