/*
 * Draws a rectangle with a triangular tail on one side, as a single outline. Outline is computed
 * afresh for each painting from the current size and callout settings, so the setters only store a
 * value and ask for a repaint. The tail lies within the control: the body shrinks to make room for
 * it.
 */
#include "platform/ui/CalloutRectangle.h"

#include "platform/ui/RectanglePainter.h"

#include <QPainter>
#include <algorithm>

TCalloutRectangle::TCalloutRectangle(QWidget* parent) : TRectangle(parent) {}

void TCalloutRectangle::SetCalloutPosition(TCalloutPosition value) {
    FCalloutPosition = value;
    update();
}

void TCalloutRectangle::SetCalloutLength(float value) {
    FCalloutLength = std::max(0.0f, value);
    update();
}

void TCalloutRectangle::SetCalloutWidth(float value) {
    FCalloutWidth = std::max(0.0f, value);
    update();
}

// Stored as given, negatives included: Outline takes zero or less to mean the middle of the side.
void TCalloutRectangle::SetCalloutOffset(float value) {
    FCalloutOffset = value;
    update();
}

QPainterPath TCalloutRectangle::Outline() const {
    // The body gives up the tail's length on the tail's side.
    QRectF body = LocalRect();
    switch (FCalloutPosition) {
    case TCalloutPosition::Top:
        body.setTop(body.top() + FCalloutLength);
        break;
    case TCalloutPosition::Left:
        body.setLeft(body.left() + FCalloutLength);
        break;
    case TCalloutPosition::Bottom:
        body.setBottom(body.bottom() - FCalloutLength);
        break;
    case TCalloutPosition::Right:
        body.setRight(body.right() - FCalloutLength);
        break;
    }
    QPainterPath path = RectanglePath(body, XRadius(), YRadius(), Corners(), CornerType());
    // Without a length or a width there is no triangle to add. The body has still given up the
    // length, even if only the width is zero.
    if (FCalloutLength <= 0 || FCalloutWidth <= 0)
        return path;
    const bool vertical =
        FCalloutPosition == TCalloutPosition::Left || FCalloutPosition == TCalloutPosition::Right;
    // The tail's position is measured along the side it stands on, from the top for Left and Right
    // and from the left for Top and Bottom.
    const qreal side = vertical ? body.height() : body.width();
    const qreal half = FCalloutWidth / 2;
    const qreal middle = std::clamp<qreal>(FCalloutOffset > 0 ? FCalloutOffset : side / 2, half, side - half);
    QPolygonF tail;
    switch (FCalloutPosition) {
    case TCalloutPosition::Top:
        // For a body 100 wide starting at 0, with length 10, width 20 and offset 0, the points are
        // (40, 10), (50, 0) and (60, 10). The tip lies on the control's own edge, the base on the
        // body's.
        tail << QPointF(body.left() + middle - half, body.top()) << QPointF(body.left() + middle, 0)
             << QPointF(body.left() + middle + half, body.top());
        break;
    case TCalloutPosition::Bottom:
        tail << QPointF(body.left() + middle - half, body.bottom())
             << QPointF(body.left() + middle, double(Height()))
             << QPointF(body.left() + middle + half, body.bottom());
        break;
    case TCalloutPosition::Left:
        tail << QPointF(body.left(), body.top() + middle - half) << QPointF(0, body.top() + middle)
             << QPointF(body.left(), body.top() + middle + half);
        break;
    case TCalloutPosition::Right:
        tail << QPointF(body.right(), body.top() + middle - half)
             << QPointF(double(Width()), body.top() + middle)
             << QPointF(body.right(), body.top() + middle + half);
        break;
    }
    QPainterPath point;
    point.addPolygon(tail);
    point.closeSubpath();
    // Uniting removes the edge shared by body and tail, so the stroke runs round the whole shape
    // and no line crosses the tail's base.
    return path.united(point);
}

QRectF TCalloutRectangle::PaintBounds() const {
    // The pen is centred on the outline, so half of it falls outside: a thickness of 4 adds 2 on
    // each side.
    const qreal half = Stroke()->IsVisible() ? Stroke()->Thickness() / 2 : 0;
    return LocalRect().adjusted(-half, -half, half, half);
}

void TCalloutRectangle::Paint(QPainter& canvas) {
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setOpacity(AbsoluteOpacity());
    const QPainterPath outline = Outline();
    // The fill goes first so that the inner half of the stroke lies over it. Both brushes span the
    // full rectangle, not the body, so a gradient runs on through the tail.
    if (Fill()->IsVisible())
        canvas.fillPath(outline, Fill()->ToQBrush(LocalRect()));
    if (Stroke()->IsVisible() && Stroke()->Thickness() > 0)
        canvas.strokePath(outline, Stroke()->ToQPen(LocalRect(), Stroke()->Thickness()));
    canvas.restore();
}
