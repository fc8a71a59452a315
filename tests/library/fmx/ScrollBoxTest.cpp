/*
 * Checks the scrolling boxes and the list box through the viewport position they end up with.
 * Scrolling comes either from simulated drags, sent as mouse events to a control inside the box,
 * or from calls in code. The content is made larger than the box wherever a position is expected
 * to move, since the view stays inside the content.
 */
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/ListBox.h"
#include "library/fmx/VertScrollBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// A finger moving over the window along path (window coordinates), pressed on w.
void Drag(QWidget* w, const QList<QPointF>& path) {
    // The path is in window coordinates because w itself moves as the content scrolls. Each event
    // maps its point to w afresh, through global coordinates; local points worked out beforehand
    // would be off after the first scroll.
    QWidget* window = w->window();
    const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF global = window->mapToGlobal(p);
        QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, path.first(), Qt::LeftButton, Qt::LeftButton);
    // Moves carry no button of their own but report the left one as held. The last point is sent
    // as a move and then again as the release.
    for (const QPointF& p : path.mid(1))
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, path.last(), Qt::LeftButton, Qt::NoButton);
}

TRectangle* Filler(TControl* parent, float w, float h) {
    auto* r = new TRectangle(parent);
    r->SetBounds(0, 0, w, h);
    return r;
}

} // namespace

TEST(QKScrollBox, VerticalOnlyBoxIgnoresTheSidewaysPartOfADragAndPassesThePanOn) {
    TForm form;
    form.SetSize(400, 400);
    auto* box = new TQKScrollBox(&form);
    box->SetBounds(10, 10, 200, 200);
    box->setScrollBars(TQKScrollBox::bsVertical);
    TRectangle* content = Filler(box, 600, 600);
    form.show();
    // A control created on the box ends up in its Content, which is what scrolls.
    ASSERT_EQ(content->parentWidget(), box->Content());
    QList<TGestureEventInfo> pans;
    box->SetOnGesture([&](QObject*, const TGestureEventInfo& info, bool& handled) {
        EXPECT_FALSE(handled);
        pans.append(info);
    });

    // The finger travels 60 to the left and 70 up, so the view should move by (60,70). Content of
    // 600 in a box of 200 leaves enough room that neither part is cut off.
    Drag(content, {{150, 150}, {120, 120}, {90, 80}});

    EXPECT_EQ(box->ViewportPosition(), QPointF(0, 70));
    EXPECT_FALSE(box->HorizontalTracking());
    EXPECT_FALSE(box->HScrollBarVisible());
    // Drag sends four mouse events here: a press, two moves and a release. The assertion stops the
    // test before first() and last() could run on an empty list.
    ASSERT_EQ(pans.size(), 4);
    EXPECT_TRUE(pans.first().IsBegin());
    EXPECT_TRUE(pans.last().IsEnd());
    for (const TGestureEventInfo& pan : pans)
        EXPECT_EQ(pan.GestureID, igiPan);

    // Both directions again: the same drag now moves sideways too.
    box->setScrollBars(TQKScrollBox::bsHorizontal | TQKScrollBox::bsVertical);
    box->SetViewportPosition({0, 0});
    Drag(content, {{150, 150}, {120, 120}, {90, 80}});
    EXPECT_EQ(box->ViewportPosition(), QPointF(60, 70));
}

TEST(QKScrollBox, ScrollMovesTheViewFromCodeInsideTheContent) {
    TQKVertScrollBox box;
    box.SetSize(100, 100);
    Filler(&box, 50, 400);
    EXPECT_FLOAT_EQ(box.Content()->Width(), 100); // as wide as the box
    // The size of the argument is the new position, whatever its sign, and not a step from the
    // current one: -120 gives 120, 5000 is cut to 400 - 100 = 300, and 0 returns to the top. The
    // sideways 30 has no effect in a vertical box.
    box.Scroll(30, -120);
    EXPECT_EQ(box.ViewportPosition(), QPointF(0, 120));
    box.Scroll(0, 5000);
    EXPECT_EQ(box.ViewportPosition(), QPointF(0, 300));
    box.Scroll(0, 0);
    EXPECT_EQ(box.ViewportPosition(), QPointF(0, 0));

    TQKHorzScrollBox strip;
    strip.SetSize(100, 40);
    Filler(&strip, 250, 10);
    strip.Scroll(-80, 30);
    EXPECT_EQ(strip.ViewportPosition(), QPointF(80, 0));
}

TEST(QKHorzScrollBox, PaintsNothingOfItsOwnByDefaultAndItsRectangleWhenAsked) {
    TForm form;
    form.SetDisplayScale(1);
    form.SetSize(120, 60);
    auto* strip = new TQKHorzScrollBox(&form);
    strip->SetBounds(10, 10, 100, 40);
    strip->SetShowScrollBars(false);
    form.show();
    const QImage before = form.grab().toImage();
    // Compares the middle of the strip with the form beside it, so the test does not depend on the
    // form's own colour.
    EXPECT_EQ(before.pixelColor(60, 30), before.pixelColor(2, 2));

    strip->Fill()->SetKind(TBrushKind::Solid);
    strip->Fill()->SetColor(AlphaColor(0xFF112233));
    strip->Stroke()->SetKind(TBrushKind::Solid);
    strip->Stroke()->SetThickness(4);
    strip->SetSides(Ui::Top | Ui::Bottom);
    const QImage after = form.grab().toImage();
    EXPECT_EQ(after.pixelColor(60, 30), AlphaColor(0xFF112233));
    EXPECT_EQ(after.pixelColor(60, 11), AlphaColor(0xFF000000)); // top side stroked
    // Column 11 is where a left side would be stroked, so the fill colour there shows that the
    // side was left out.
    EXPECT_EQ(after.pixelColor(11, 30), AlphaColor(0xFF112233)); // left side open
}

TEST(QKListBox, ClearEmptiesTheListAndItsView) {
    TQKListBox list;
    list.SetSize(200, 100);
    list.SetShowCheckboxes(true);
    for (int i = 0; i < 10; ++i) {
        auto* item = new TListBoxItem;
        item->SetText(QString("Linha %1").arg(i));
        item->SetDetail(QString::number(i));
        list.AddItem(item);
    }
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(list.ListItems(3)->Detail(), "3");
    // Items stand 44 units apart, so the fourth starts at 132 and the ten together are 440 high,
    // enough to scroll to 200 below.
    EXPECT_FLOAT_EQ(list.ListItems(3)->Y(), 3 * 44);
    // Scrolled away first, otherwise the position (0,0) after Clear would prove nothing.
    list.SetViewportPosition({0, 200});
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ViewportPosition(), QPointF(0, 0));
    EXPECT_FLOAT_EQ(list.Content()->Height(), 100);
}
