#include "platform/ui/RectanglePainter.h"

#include "platform/ui/Brush.h"

#include <QPainter>
#include <algorithm>

namespace {

// One corner of the outline, from the end of the previous side to the start of the next.
// corner: the rectangle's corner point; a, b: the points on the incoming and outgoing side.
void AddCorner(QPainterPath& path, const QPointF& corner, const QPointF& a, const QPointF& b,
               TCornerType type) {
    switch (type) {
    case TCornerType::Round: {
        constexpr qreal kappa = 0.5522847498; // a cubic that follows a quarter ellipse
        path.cubicTo(a + (corner - a) * kappa, b + (corner - b) * kappa, b);
        break;
    }
    case TCornerType::Bevel:
        path.lineTo(b);
        break;
    case TCornerType::InnerRound:
        path.quadTo(a + b - corner, b);
        break;
    case TCornerType::InnerLine:
        path.lineTo(a + b - corner);
        path.lineTo(b);
        break;
    }
}

} // namespace

QPainterPath RectanglePath(const QRectF& r, float xRadius, float yRadius, TCorners corners,
                           TCornerType type) {
    const qreal rx = std::clamp<qreal>(xRadius, 0, r.width() / 2);
    const qreal ry = std::clamp<qreal>(yRadius, 0, r.height() / 2);
    QPainterPath path;
    if (rx <= 0 || ry <= 0 || !corners) {
        path.addRect(r);
        return path;
    }
    const auto corner = [&](Ui::TCorner which, const QPointF& at, const QPointF& a, const QPointF& b) {
        if (corners.testFlag(which)) {
            path.lineTo(a);
            AddCorner(path, at, a, b, type);
        } else
            path.lineTo(at);
    };
    const qreal l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    path.moveTo(corners.testFlag(Ui::TopLeft) ? QPointF(l + rx, t) : QPointF(l, t));
    corner(Ui::TopRight, {rt, t}, {rt - rx, t}, {rt, t + ry});
    corner(Ui::BottomRight, {rt, b}, {rt, b - ry}, {rt - rx, b});
    corner(Ui::BottomLeft, {l, b}, {l + rx, b}, {l, b - ry});
    corner(Ui::TopLeft, {l, t}, {l, t + ry}, {l + rx, t});
    path.closeSubpath();
    return path;
}

void PaintRectangle(QPainter& canvas, const QRectF& local, const TRectangleLook& look, float opacity) {
    bool drawFill = look.Fill && look.Fill->IsVisible();
    const bool drawStroke = look.Stroke && look.Stroke->IsVisible();
    if (!drawFill && !drawStroke)
        return;
    qreal thickness = drawStroke ? look.Stroke->Thickness() : 0;
    QRectF r = local;
    if (drawStroke) {
        if (r.width() < thickness) {
            drawFill = false;
            thickness = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - 0.005, r.top(), 0.01, r.height());
        } else
            r.adjust(thickness / 2, 0, -thickness / 2, 0);
        if (r.height() < thickness) {
            drawFill = false;
            thickness = std::min(r.width(), r.height());
            r = QRectF(r.left(), r.center().y() - 0.005, r.width(), 0.01);
        } else
            r.adjust(0, thickness / 2, 0, -thickness / 2);
    }
    canvas.save();
    canvas.setOpacity(canvas.opacity() * opacity);
    if (look.Sides == Ui::AllSides) {
        const QPainterPath path = RectanglePath(r, look.XRadius, look.YRadius, look.Corners, look.CornerType);
        if (drawFill)
            canvas.fillPath(path, look.Fill->ToQBrush(r));
        if (drawStroke)
            canvas.strokePath(path, look.Stroke->ToQPen(r, float(thickness)));
    } else {
        // The fill runs out past the sides left open, so that it meets what lies beyond.
        const qreal d = r.left();
        QRectF fill = r;
        if (!look.Sides.testFlag(Ui::Top))
            fill.setTop(fill.top() - d);
        if (!look.Sides.testFlag(Ui::Left))
            fill.setLeft(fill.left() - d);
        if (!look.Sides.testFlag(Ui::Bottom))
            fill.setBottom(fill.bottom() + d);
        if (!look.Sides.testFlag(Ui::Right))
            fill.setRight(fill.right() + d);
        if (drawFill)
            canvas.fillPath(RectanglePath(fill, look.XRadius, look.YRadius, look.Corners, look.CornerType),
                            look.Fill->ToQBrush(fill));
        if (drawStroke) {
            const QRectF s = local.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
            canvas.setPen(look.Stroke->ToQPen(s, float(thickness)));
            if (look.Sides.testFlag(Ui::Top))
                canvas.drawLine(s.topLeft(), s.topRight());
            if (look.Sides.testFlag(Ui::Left))
                canvas.drawLine(s.topLeft(), s.bottomLeft());
            if (look.Sides.testFlag(Ui::Bottom))
                canvas.drawLine(s.bottomLeft(), s.bottomRight());
            if (look.Sides.testFlag(Ui::Right))
                canvas.drawLine(s.topRight(), s.bottomRight());
        }
    }
    canvas.restore();
}
