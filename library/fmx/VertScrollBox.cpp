/*
 * Passes pans on to the OnGesture handler after the platform scroll box has handled the gesture
 * itself, so the content still scrolls. The free box also turns its direction flags into touch
 * tracking and visible bars each time the scrolling settings are worked out.
 */
#include "library/fmx/VertScrollBox.h"

#include <cmath>

void PassPanOn(TControl* box, const TGestureEventInfo& eventInfo) {
    // Other gestures already reached OnGesture through the box's own handling.
    if (eventInfo.GestureID == igiPan && box->OnGesture()) {
        bool handled = false;
        box->OnGesture()(box, eventInfo, handled);
    }
}

// A virtual call made while the base class is being constructed cannot reach the override below,
// so the settings are worked out here once FScrollBars has its value.
TQKScrollBox::TQKScrollBox(QWidget* parent) : TScrollBox(parent) {
    UpdateAniCalculations();
}

void TQKScrollBox::setScrollBars(TQKScrollBoxSides Value) {
    FScrollBars = Value;
    UpdateAniCalculations();
}

void TQKScrollBox::DoUpdateAniCalculations() {
    TScrollBox::DoUpdateAniCalculations();
    const bool horizontal = FScrollBars.testFlag(bsHorizontal);
    const bool vertical = FScrollBars.testFlag(bsVertical);
    SetTouchTracking(horizontal, vertical);
    SetScrollBarsVisible(horizontal, vertical);
}

void TQKScrollBox::CMGesture(const TGestureEventInfo& EventInfo) {
    TScrollBox::CMGesture(EventInfo);
    PassPanOn(this, EventInfo);
}

TQKVertScrollBox::TQKVertScrollBox(QWidget* parent) : TVertScrollBox(parent) {}

void TQKVertScrollBox::Scroll(float X, float Y) {
    SetViewportPosition({std::fabs(X), std::fabs(Y)});
}

void TQKVertScrollBox::CMGesture(const TGestureEventInfo& EventInfo) {
    TVertScrollBox::CMGesture(EventInfo);
    PassPanOn(this, EventInfo);
}
