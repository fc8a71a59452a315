#include "platform/ui/ScrollBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

namespace {

constexpr float BarThickness = 4;
constexpr float WheelStep = 48; // layout units a wheel notch scrolls

// The thin bar that shows where the view lies in the content.
class TScrollIndicator final : public TControl {
public:
    explicit TScrollIndicator(QWidget* parent) : TControl(parent) { SetHitTest(false); }

protected:
    void Paint(QPainter& canvas) override {
        QPainterPath path;
        const float r = std::min(Width(), Height()) / 2;
        path.addRoundedRect(LocalRect(), r, r);
        canvas.fillPath(path, QColor(0, 0, 0, 90));
    }
};

} // namespace

TScrollContent::TScrollContent(TScrollBox* box) : TControl(box), FBox(box) {
    SetHitTest(false);
}

void TScrollContent::DoRealign() {
    TControl::DoRealign();
    FBox->ContentRealigned();
}

void TScrollContent::ChildChanged(TControl*) {
    Realign();
}

TScrollBox::TScrollBox(QWidget* parent) : TControl(parent) {
    FContent = new TScrollContent(this);
    FBarHorizontal = new TScrollIndicator(this);
    FBarVertical = new TScrollIndicator(this);
    FAddingParts = false;
    SetSize(200, 200);
    SetInteractiveGestures(Ui::igPan);
    UpdateAniCalculations();
}

void TScrollBox::DoAddObject(TControl* child) {
    if (FAddingParts)
        TControl::DoAddObject(child);
    else
        child->SetParent(FContent);
}

QSizeF TScrollBox::ContentSize() const {
    return {FContent->Width(), FContent->Height()};
}

void TScrollBox::DoRealign() {
    ContentRealigned();
}

void TScrollBox::ContentRealigned() {
    if (!FContent)
        return;
    // The content is at least as large as the view, and as large as its children reach.
    qreal right = 0;
    qreal bottom = 0;
    for (const TControl* child : FContent->Controls()) {
        if (!child->Visible())
            continue;
        right = std::max(right, qreal(child->X() + child->Width() + child->Margins()->Right()));
        bottom = std::max(bottom, qreal(child->Y() + child->Height() + child->Margins()->Bottom()));
    }
    right += FContent->Padding()->Right();
    bottom += FContent->Padding()->Bottom();
    const float width = FixedContentWidth() ? Width() : float(std::max<qreal>(Width(), right));
    const float height = FixedContentHeight() ? Height() : float(std::max<qreal>(Height(), bottom));
    FContent->SetSize(width, height);
    SetViewportPosition(FViewport); // keeps it inside a content that shrank
    PlaceContent();
    ViewportChanged();
}

void TScrollBox::SetViewportPosition(const QPointF& value) {
    const QSizeF content = ContentSize();
    const QPointF clamped(std::clamp<qreal>(value.x(), 0, std::max<qreal>(0, content.width() - Width())),
                          std::clamp<qreal>(value.y(), 0, std::max<qreal>(0, content.height() - Height())));
    if (clamped == FViewport)
        return;
    FViewport = clamped;
    PlaceContent();
    if (FOnViewportPositionChange)
        FOnViewportPositionChange(this);
    ViewportChanged();
}

void TScrollBox::PlaceContent() {
    FContent->Position()->SetPoint(-FViewport);
    PlaceBars();
}

void TScrollBox::PlaceBars() {
    const QSizeF content = ContentSize();
    const bool h = FShowScrollBars && FBarH && content.width() > Width() + 0.5;
    const bool v = FShowScrollBars && FBarV && content.height() > Height() + 0.5;
    FBarHorizontal->SetVisible(h);
    FBarVertical->SetVisible(v);
    if (h) {
        const qreal length = Width() * Width() / content.width();
        FBarHorizontal->SetBounds(float(FViewport.x() * Width() / content.width()),
                                  Height() - BarThickness - 1, float(length), BarThickness);
    }
    if (v) {
        const qreal length = Height() * Height() / content.height();
        FBarVertical->SetBounds(Width() - BarThickness - 1,
                                float(FViewport.y() * Height() / content.height()), BarThickness,
                                float(length));
    }
}

void TScrollBox::SetShowScrollBars(bool value) {
    FShowScrollBars = value;
    PlaceBars();
}

void TScrollBox::UpdateAniCalculations() {
    DoUpdateAniCalculations();
    PlaceBars();
}

void TScrollBox::DoUpdateAniCalculations() {
    SetTouchTracking(true, true);
    SetScrollBarsVisible(true, true);
}

void TScrollBox::SetTouchTracking(bool horizontal, bool vertical) {
    FTrackH = horizontal;
    FTrackV = vertical;
}

void TScrollBox::SetScrollBarsVisible(bool horizontal, bool vertical) {
    FBarH = horizontal;
    FBarV = vertical;
}

void TScrollBox::CMGesture(const TGestureEventInfo& eventInfo) {
    if (eventInfo.GestureID != igiPan) {
        TControl::CMGesture(eventInfo);
        return;
    }
    if (eventInfo.IsBegin()) {
        FPanStartViewport = FViewport;
        FPanStartLocation = eventInfo.Location;
        return;
    }
    const QPointF moved = eventInfo.Location - FPanStartLocation;
    SetViewportPosition({FTrackH ? FPanStartViewport.x() - moved.x() : FViewport.x(),
                         FTrackV ? FPanStartViewport.y() - moved.y() : FViewport.y()});
}

void TScrollBox::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    const QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(event->angleDelta()) / 120 * WheelStep;
    // A box that only scrolls sideways takes the ordinary wheel sideways.
    const QPointF step = FTrackV ? delta : QPointF(delta.x() + delta.y(), 0);
    const QPointF before = FViewport;
    SetViewportPosition({FTrackH ? FViewport.x() - step.x() : FViewport.x(),
                         FTrackV ? FViewport.y() - step.y() : FViewport.y()});
    event->setAccepted(FViewport != before);
}

TVertScrollBox::TVertScrollBox(QWidget* parent) : TScrollBox(parent) {
    UpdateAniCalculations();
    Realign();
}

void TVertScrollBox::DoUpdateAniCalculations() {
    SetTouchTracking(false, true);
    SetScrollBarsVisible(false, true);
}

THorzScrollBox::THorzScrollBox(QWidget* parent) : TScrollBox(parent) {
    UpdateAniCalculations();
    Realign();
}

void THorzScrollBox::DoUpdateAniCalculations() {
    SetTouchTracking(true, false);
    SetScrollBarsVisible(true, false);
}
