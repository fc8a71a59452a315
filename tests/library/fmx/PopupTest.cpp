/*
 * Drives a pop-up on a form with simulated taps and counts the clicks, openings and closings that
 * follow. While open, the pop-up has a layer on the form that governs taps outside it: a non-modal
 * pop-up closes and lets the tap through, a modal one holds it back. The fixed rectangles of the
 * fixture decide which control a tapped coordinate hits.
 */
#include "library/fmx/Popup.h"

#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "tests/support/Shots.h"
#include "tests/support/Fingers.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A form with a button in its lower left corner and a pop-up placed on it.
class PopupTest : public ::testing::Test {
protected:
    PopupTest() {
        form.SetDisplayScale(1);
        form.SetClientSize(400, 300);
        button = new TRectangle(&form);
        button->SetBounds(10, 200, 100, 50);
        button->SetOnClick([this](QObject*) { ++buttonClicks; });
        popup = new TQKPopup(&form);
        popup->SetSize(120, 80);
        popup->UpdateParent();
        popup->SetPlacementRectangle(QRectF(200, 20, 120, 80));
        popup->SetOnPopup([this](QObject*) { ++opened; });
        popup->SetOnClosePopup([this](QObject*) { ++closed; });
        form.show();
    }

    TForm form;
    TRectangle* button;
    TQKPopup* popup;
    int buttonClicks = 0;
    int opened = 0;
    int closed = 0;
};

} // namespace

TEST_F(PopupTest, ATapOutsideANonModalPopupClosesItAndStillReachesTheControlUnderIt) {
    popup->setIsOpen(true);
    ASSERT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->BoundsRect(), QRectF(200, 20, 120, 80));
    EXPECT_EQ(popup->ModalLayer()->parentWidget(), &form);
    EXPECT_EQ(popup->ModalLayer()->Opacity(), 0.0f);

    // The point lies in the button (x 10 to 110, y 200 to 250) and left of the pop-up, which
    // starts at x = 200. This one tap must cause both a close and a click.
    TapWindow(form, {50, 220});
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->parentWidget(), &form); // closed pop-ups stay on their form, hidden
    EXPECT_EQ(popup->ModalLayer()->parentWidget(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(buttonClicks, 1);

    // The layer is gone: the next tap goes straight to the button.
    TapWindow(form, {50, 220});
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupTest, AModalPopupIgnoresTapsOutsideIt) {
    popup->Popup(true);
    EXPECT_EQ(popup->ModalLayer()->Opacity(), 0.8f);
    TapWindow(form, {50, 220});
    TapWindow(form, {390, 290});
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(closed, 0);
    popup->ClosePopup();
    TapWindow(form, {50, 220});
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(PopupTest, PlacesItselfNextToItsTarget) {
    // Top is 200 - 80 = 120 and Left is 10 - 120 = -110. The centred placements halve the
    // difference in size: 10 + (100 - 120) / 2 = 0 and 200 + (50 - 80) / 2 = 185. Absolute takes
    // the corner of the placement rectangle and disregards the target.
    struct Case {
        TPlacement placement;
        QPointF expected;
    };
    // The target (10, 200, 100 x 50) and the pop-up (120 x 80); nothing clamps a position.
    const Case cases[] = {
        {TPlacement::Bottom, {10, 250}},       {TPlacement::Top, {10, 120}},
        {TPlacement::Left, {-110, 200}},       {TPlacement::Right, {110, 200}},
        {TPlacement::Absolute, {200, 20}},     {TPlacement::BottomCenter, {0, 250}},
        {TPlacement::RightCenter, {110, 185}},
    };
    popup->SetPlacementTarget(button);
    for (const Case& c : cases) {
        // Moves the pop-up away first, so that a placement without effect cannot pass on an
        // earlier position. The pop-up is not closed between cases, so opening it again has to
        // place it anew.
        popup->Position()->SetPoint(5, 5);
        popup->SetPlacement(c.placement);
        popup->Popup(false);
        EXPECT_EQ(popup->Position()->Point(), c.expected) << int(c.placement);
    }
    // This placement leaves the position as it was set.
    popup->SetPlacement(TPlacement::Mouse);
    popup->Position()->SetPoint(7, 9);
    popup->Popup(false);
    EXPECT_EQ(popup->Position()->Point(), QPointF(7, 9));
}

TEST_F(PopupTest, OpeningAgainFiresOnPopupAgainAndAPopupWithoutFormDoesNothing) {
    popup->setIsOpen(true);
    popup->setIsOpen(true);
    EXPECT_EQ(opened, 2);

    TQKPopup stray;
    int strayOpened = 0;
    stray.SetOnPopup([&](QObject*) { ++strayOpened; });
    stray.Popup(true);
    EXPECT_FALSE(stray.isOpen());
    EXPECT_EQ(strayOpened, 0);
}

TEST_F(PopupTest, IsFreedWithItsOwnerAndTakesItsLayerAlong) {
    auto owner = std::make_unique<TRectangle>(&form);
    QPointer<TQKPopup> owned = new TQKPopup(owner.get());
    owned->UpdateParent();
    owned->Popup(&form, true);
    QPointer<TRectangle> layer = owned->ModalLayer();
    ASSERT_EQ(layer->parentWidget(), &form);
    // The layer's parent is the form, not this owner, so Qt's parent chain alone would leave it
    // behind; the pop-up has to take it along. A QPointer turns null when its object is deleted,
    // which makes both deletions visible.
    owner.reset();
    EXPECT_TRUE(owned.isNull());
    EXPECT_TRUE(layer.isNull());
}
