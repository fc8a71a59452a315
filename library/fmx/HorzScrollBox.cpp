/*
 * Adds a painted background and pan forwarding to the platform's sideways scroll box. The setters
 * and the brushes' change handlers ask for a repaint, and Paint passes the whole look to the
 * shared PaintRectangle.
 */
#include "library/fmx/HorzScrollBox.h"

#include "library/fmx/VertScrollBox.h"
#include "platform/ui/RectanglePainter.h"

#include <cmath>

namespace {
// Radii closer than this count as unchanged (no repaint).
constexpr float RadiusTolerance = 0.0001f;
} // namespace

TQKHorzScrollBox::TQKHorzScrollBox(QWidget* parent)
    : THorzScrollBox(parent), FFill(new TBrush(this, TBrushKind::None, AlphaColor(0xFFFFFFFF))),
      FStroke(new TStrokeBrush(this, TBrushKind::None, AlphaColor(0xFF000000))) {
    // Fill() and Stroke() hand out the brushes themselves, so edits made directly on them are
    // noticed only through these handlers.
    FFill->SetOnChange([this] { LookChanged(); });
    FStroke->SetOnChange([this] { LookChanged(); });
}

void TQKHorzScrollBox::LookChanged() {
    // No repaint is asked for while the control is in the middle of an update.
    if (!IsUpdating())
        update();
}

void TQKHorzScrollBox::SetCorners(TCorners Value) {
    if (Value == FCorners)
        return;
    FCorners = Value;
    update();
}

void TQKHorzScrollBox::SetCornerType(TCornerType Value) {
    if (Value == FCornerType)
        return;
    FCornerType = Value;
    update();
}

void TQKHorzScrollBox::SetSides(TSides Value) {
    FSides = Value;
    update();
}

void TQKHorzScrollBox::SetXRadius(float Value) {
    // A change within the tolerance isn't stored either, so FXRadius keeps its old value.
    if (std::fabs(Value - FXRadius) <= RadiusTolerance)
        return;
    FXRadius = Value;
    update();
}

void TQKHorzScrollBox::SetYRadius(float Value) {
    if (std::fabs(Value - FYRadius) <= RadiusTolerance)
        return;
    FYRadius = Value;
    update();
}

void TQKHorzScrollBox::Scroll(float X, float Y) {
    // Signs are dropped, so -120 and 120 both lead to 120.
    SetViewportPosition({std::fabs(X), std::fabs(Y)});
}

void TQKHorzScrollBox::CMGesture(const TGestureEventInfo& EventInfo) {
    THorzScrollBox::CMGesture(EventInfo);
    // Comes after the inherited handling, so the box has dealt with the gesture itself before the
    // pan is passed on.
    PassPanOn(this, EventInfo);
}

void TQKHorzScrollBox::Paint(QPainter& canvas) {
    PaintRectangle(canvas, LocalRect(), {FFill, FStroke, FXRadius, FYRadius, FCorners, FCornerType, FSides},
                   AbsoluteOpacity());
}
