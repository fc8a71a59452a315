/*
 * Keeps paint settings and turns them into Qt brushes and pens on request. Setters store first and
 * then call Changed, so the callback reads the new state; the simple ones stay silent when the
 * value is the same.
 */
#include "platform/ui/Brush.h"

#include <QLinearGradient>

TBrush::TBrush(QObject* owner, TBrushKind kind, const QColor& color, std::function<void()> onChange)
    : QObject(owner), FKind(kind), FColor(color), FOnChange(std::move(onChange)) {}

void TBrush::Changed() {
    if (FOnChange)
        FOnChange();
}

void TBrush::SetKind(TBrushKind value) {
    if (value == FKind)
        return;
    FKind = value;
    Changed();
}

void TBrush::SetColor(const QColor& value) {
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

// Also switches the kind to Gradient, and reports even when nothing differs.
void TBrush::SetGradient(const QGradientStops& stops, const QPointF& start, const QPointF& stop) {
    FStops = stops;
    FStart = start;
    FStop = stop;
    FKind = TBrushKind::Gradient;
    Changed();
}

// The callback is not copied: this brush goes on reporting to its own owner, once for the whole
// copy.
void TBrush::Assign(const TBrush& source) {
    FKind = source.FKind;
    FColor = source.FColor;
    FStops = source.FStops;
    FStart = source.FStart;
    FStop = source.FStop;
    Changed();
}

QBrush TBrush::ToQBrush(const QRectF& rect) const {
    switch (FKind) {
    case TBrushKind::None:
        return Qt::NoBrush;
    case TBrushKind::Solid:
        return FColor;
    case TBrushKind::Gradient: {
        // Maps fractions to the rectangle: 0.5 across one that starts at 10 and is 200 wide gives
        // 110.
        const auto at = [&](const QPointF& f) {
            return QPointF(rect.left() + f.x() * rect.width(), rect.top() + f.y() * rect.height());
        };
        QLinearGradient gradient(at(FStart), at(FStop));
        gradient.setStops(FStops);
        return gradient;
    }
    }
    return Qt::NoBrush;
}

TStrokeBrush::TStrokeBrush(QObject* owner, TBrushKind kind, const QColor& color,
                           std::function<void()> onChange)
    : TBrush(owner, kind, color, std::move(onChange)) {}

void TStrokeBrush::SetThickness(float value) {
    if (value == FThickness)
        return;
    FThickness = value;
    Changed();
}

void TStrokeBrush::SetDash(Qt::PenStyle value) {
    if (value == FDash)
        return;
    FDash = value;
    Changed();
}

void TStrokeBrush::Assign(const TStrokeBrush& source) {
    // The stroke's own fields come first because the base Assign reports the change. Assign is not
    // virtual, so a call through TBrush copies no thickness or dash.
    FThickness = source.FThickness;
    FDash = source.FDash;
    TBrush::Assign(source);
}

QPen TStrokeBrush::ToQPen(const QRectF& rect, float thickness) const {
    // The thickness is the caller's, not the stored one. Zero must not reach QPen, which would
    // draw a hairline one pixel wide.
    if (!IsVisible() || thickness <= 0)
        return Qt::NoPen;
    QPen pen(ToQBrush(rect), thickness, FDash);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}
