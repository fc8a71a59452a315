/*
 * Lays out child controls by shrinking one working rectangle. Both entry points, for a control and
 * for a plain widget, end in AlignList, which walks the children in three passes; edge children
 * cut their strip off the rectangle, and those of the last pass read what is left without changing
 * it. Children that scale, fit or follow anchors are computed from the rectangle and parent size
 * stored in the child, not from the working rectangle alone. Results go through Place, which
 * removes negative sizes before the control is moved.
 */
#include "platform/ui/Align.h"

#include "platform/ui/Control.h"
#include "platform/ui/EventGuard.h"

#include <QEvent>
#include <algorithm>
#include <utility>

namespace {

// The order of the enumerators matches the order in which AlignList runs the passes.
enum class Pass { Most, Edge, Rest };

// The default also takes in None, so children placed by anchors are still visited, in the last
// pass.
Pass PassOf(TAlignLayout align) {
    switch (align) {
    case TAlignLayout::MostTop:
    case TAlignLayout::MostBottom:
    case TAlignLayout::MostLeft:
    case TAlignLayout::MostRight:
        return Pass::Most;
    case TAlignLayout::Top:
    case TAlignLayout::Bottom:
    case TAlignLayout::Left:
    case TAlignLayout::Right:
        return Pass::Edge;
    default:
        return Pass::Rest;
    }
}

// Start and length on one axis after the parent grew by delta: anchored to both edges the
// length follows, to the far edge only the start follows, to neither it keeps centred.
std::pair<qreal, qreal> AnchorAxis(qreal start, qreal length, qreal delta, bool nearEdge, bool farEdge) {
    // With start 10, length 100 and delta 50: both edges give 10 and 150, the far edge 60 and 100,
    // neither 35 and 100, the near edge alone 10 and 100.
    if (nearEdge && farEdge)
        return {start, length + delta};
    if (farEdge)
        return {start + delta, length};
    if (!nearEdge)
        return {start + delta / 2, length};
    return {start, length};
}

// Margins wider than the rectangle would give a negative size; it becomes zero instead, while the
// corner stays moved in by the left and top margins.
QRectF Shrink(const QRectF& r, const QMarginsF& m) {
    QRectF s = r.marginsRemoved(m);
    s.setWidth(std::max<qreal>(0, s.width()));
    s.setHeight(std::max<qreal>(0, s.height()));
    return s;
}

// Realigns the child controls of plain widgets (a window that is not a control) on resize.
class TPlainWidgetWatcher final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type test comes first because the cast below is unchecked.
        if (event->type() == QEvent::Resize && watched->isWidgetType())
            Ui::GuardEvent([&] { TAlignment::AlignInPlainWidget(static_cast<QWidget*>(watched)); });
        // False lets the resize go on to the widget itself; the filter only listens.
        return false;
    }
};

} // namespace

void TAlignment::AlignChildren(TControl* parent, const QRectF& area, const QSizeF& parentSize) {
    AlignList(parent->Controls(), area, parentSize);
}

// Takes direct children only; grandchildren belong to their own parent's layout. A plain widget
// has no padding here, so the area and the parent size are the same.
void TAlignment::AlignInPlainWidget(QWidget* parent) {
    QList<TControl*> children;
    for (QObject* child : parent->children())
        if (auto* control = qobject_cast<TControl*>(child))
            children.append(control);
    const QSizeF size = parent->size();
    AlignList(children, QRectF(QPointF(0, 0), size), size);
}

void TAlignment::WatchPlainWidget(QWidget* parent) {
    // One watcher serves all plain widgets, since it keeps no state and gets the widget with the
    // event.
    static TPlainWidgetWatcher watcher;
    // Leaves a single registration however often a widget is passed, so one resize aligns once.
    parent->removeEventFilter(&watcher);
    parent->installEventFilter(&watcher);
}

void TAlignment::AlignList(const QList<TControl*>& children, const QRectF& area, const QSizeF& parentSize) {
    // A working copy: edge children eat into it, so the order of passes and of children decides
    // who gets which strip.
    QRectF client = area;
    for (Pass pass : {Pass::Most, Pass::Edge, Pass::Rest}) {
        for (TControl* child : children) {
            // Hidden children are skipped altogether and take no space.
            if (!child->Visible() || PassOf(child->Align()) != pass)
                continue;
            const QMarginsF m = child->Margins()->Margins();
            // The size is read before placing: an edge child keeps its own thickness and is
            // stretched only along the edge.
            const qreal w = child->Width();
            const qreal h = child->Height();
            const qreal mw = m.left() + m.right();
            const qreal mh = m.top() + m.bottom();
            switch (child->Align()) {
            case TAlignLayout::Top:
            case TAlignLayout::MostTop:
                // In a client of 300 by 200 at the origin, a child 40 high with margins of 5 goes
                // to (5, 5) with size 290 by 40, and the client's top moves to 50.
                Place(child, {client.left() + m.left(), client.top() + m.top(), client.width() - mw, h});
                client.setTop(client.top() + h + mh);
                break;
            case TAlignLayout::Bottom:
            case TAlignLayout::MostBottom:
                // Measured up from the bottom, so the first such child lies lowest and later ones
                // stack above it.
                Place(child,
                      {client.left() + m.left(), client.bottom() - m.bottom() - h, client.width() - mw, h});
                client.setBottom(client.bottom() - h - mh);
                break;
            case TAlignLayout::Left:
            case TAlignLayout::MostLeft:
                Place(child, {client.left() + m.left(), client.top() + m.top(), w, client.height() - mh});
                client.setLeft(client.left() + w + mw);
                break;
            case TAlignLayout::Right:
            case TAlignLayout::MostRight:
                Place(child,
                      {client.right() - m.right() - w, client.top() + m.top(), w, client.height() - mh});
                client.setRight(client.right() - w - mw);
                break;
            case TAlignLayout::Client:
                // The client is not reduced, so several Client children get the same rectangle,
                // less their own margins, and overlap.
                Place(child, Shrink(client, m));
                break;
            case TAlignLayout::Contents:
                // Uses the parent's full size, so both the padding and the strips taken by edge
                // children are ignored.
                Place(child, Shrink(QRectF(QPointF(0, 0), parentSize), m));
                break;
            case TAlignLayout::Center: {
                // The child keeps its size. If it is larger than the space it hangs over equally
                // on both sides: width 140 in 100 starts 20 before the left edge.
                const QRectF inner = Shrink(client, m);
                Place(child,
                      {inner.left() + (inner.width() - w) / 2, inner.top() + (inner.height() - h) / 2, w, h});
                break;
            }
            case TAlignLayout::VertCenter: {
                const QRectF inner = Shrink(client, m);
                Place(child, {inner.left(), inner.top() + (inner.height() - h) / 2, inner.width(), h});
                break;
            }
            case TAlignLayout::HorzCenter: {
                const QRectF inner = Shrink(client, m);
                Place(child, {inner.left() + (inner.width() - w) / 2, inner.top(), w, inner.height()});
                break;
            }
            case TAlignLayout::Horizontal:
                // Only the horizontal extent follows the client; the child keeps its own Y and
                // height.
                Place(child, {client.left() + m.left(), child->Y(), client.width() - mw, h});
                break;
            case TAlignLayout::Vertical:
                Place(child, {child->X(), client.top() + m.top(), w, client.height() - mh});
                break;
            case TAlignLayout::Scale:
                Place(child, Scaled(child, parentSize));
                break;
            case TAlignLayout::Fit:
            case TAlignLayout::FitLeft:
            case TAlignLayout::FitRight:
                Place(child, Fitted(child, Shrink(client, m)));
                break;
            case TAlignLayout::None:
                Place(child, Anchored(child, parentSize));
                break;
            }
        }
    }
}

// The last guard on sizes: the edge cases subtract margins without Shrink, so a nearly used up
// client can hand over a negative width or height.
void TAlignment::Place(TControl* child, const QRectF& bounds) {
    QRectF r = bounds;
    r.setWidth(std::max<qreal>(0, r.width()));
    r.setHeight(std::max<qreal>(0, r.height()));
    TControl::PlaceChild(child, r);
}

QRectF TAlignment::Anchored(TControl* child, const QSizeF& parentSize) {
    // A child placed while its parent had no size yet keeps its place; the parent's first
    // real size becomes the origin of its anchors.
    QSizeF& origin = child->FAnchorParentSize;
    // The origin is a reference into the child, so the value set here lasts. Width and height are
    // settled separately, as a parent may have one before the other.
    if (origin.width() <= 0)
        origin.setWidth(parentSize.width());
    if (origin.height() <= 0)
        origin.setHeight(parentSize.height());
    const QRectF r = child->FAnchorRect;
    const TAnchors a = child->Anchors();
    // The growth is counted from the origin, not from the last layout, and applied to the stored
    // rectangle. On the call that sets the origin it is zero, so the child stays at that
    // rectangle.
    const auto [left, width] = AnchorAxis(r.left(), r.width(), parentSize.width() - origin.width(),
                                          a.testFlag(Ui::akLeft), a.testFlag(Ui::akRight));
    const auto [top, height] = AnchorAxis(r.top(), r.height(), parentSize.height() - origin.height(),
                                          a.testFlag(Ui::akTop), a.testFlag(Ui::akBottom));
    return {left, top, width, height};
}

QRectF TAlignment::Scaled(const TControl* child, const QSizeF& parentSize) {
    const QRectF r = child->FAnchorRect;
    const QSizeF origin = child->FAnchorParentSize;
    // Without an origin there is no ratio, and dividing by zero must be avoided. Unlike Anchored,
    // this does not record one.
    if (origin.width() <= 0 || origin.height() <= 0)
        return r;
    // From an origin of 200 by 100 to a parent of 400 by 100 the factors are 2 and 1, so (10, 10,
    // 50, 20) becomes (20, 10, 100, 20).
    const qreal sx = parentSize.width() / origin.width();
    const qreal sy = parentSize.height() / origin.height();
    return {r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy};
}

QRectF TAlignment::Fitted(const TControl* child, const QRectF& area) {
    const QRectF r = child->FAnchorRect;
    // An empty rectangle has no proportions to keep, so the child stays where it is.
    if (r.width() <= 0 || r.height() <= 0)
        return child->BoundsRect();
    // The smaller factor keeps the whole child inside. A 100 by 50 rectangle in 300 by 100 has
    // factors 3 and 2 and becomes 200 by 100; its left offset is then 50 for Fit, 0 for FitLeft
    // and 100 for FitRight.
    const qreal s = std::min(area.width() / r.width(), area.height() / r.height());
    const QSizeF size(r.width() * s, r.height() * s);
    const qreal top = area.top() + (area.height() - size.height()) / 2;
    qreal left = area.left() + (area.width() - size.width()) / 2;
    if (child->Align() == TAlignLayout::FitLeft)
        left = area.left();
    else if (child->Align() == TAlignLayout::FitRight)
        left = area.right() - size.width();
    return {QPointF(left, top), size};
}
