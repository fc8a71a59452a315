/*
 * DoRealign moves a cell position through the visible children in order and wraps it at the edge
 * of the aligned area. The setters and ChildChanged only store their value, if they have one, and
 * ask for a new layout.
 */
#include "platform/ui/GridLayout.h"

namespace {
// Cells that add up to the length exactly still fit, whatever the float rounding.
constexpr qreal Slack = 0.001;
} // namespace

TGridLayout::TGridLayout(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
    SetSize(200, 200);
}

void TGridLayout::SetItemWidth(float value) {
    FItemWidth = value;
    Realign();
}

void TGridLayout::SetItemHeight(float value) {
    FItemHeight = value;
    Realign();
}

void TGridLayout::SetOrientation(TOrientation value) {
    FOrientation = value;
    Realign();
}

void TGridLayout::DoRealign() {
    // Without a positive cell size the children stay where they are.
    if (FItemWidth <= 0 || FItemHeight <= 0)
        return;
    const QRectF area = AlignArea();
    qreal x = area.left();
    qreal y = area.top();
    for (TControl* child : Controls()) {
        if (!child->Visible())
            continue;
        // The first cell of a row is placed even if it is wider than the area. With a width of 200
        // and cells of 64, three fit; the fourth would end at 256 and wraps.
        if (FOrientation == TOrientation::Horizontal && x > area.left() &&
            x + FItemWidth > area.right() + Slack) {
            x = area.left();
            y += FItemHeight;
        } else if (FOrientation == TOrientation::Vertical && y > area.top() &&
                   y + FItemHeight > area.bottom() + Slack) {
            y = area.top();
            x += FItemWidth;
        }
        const QMarginsF m = child->Margins()->Margins();
        // Margins shrink the child inside its cell; the distance between cells stays the same.
        PlaceChild(child, QRectF(x, y, FItemWidth, FItemHeight).marginsRemoved(m));
        if (FOrientation == TOrientation::Horizontal)
            x += FItemWidth;
        else
            y += FItemHeight;
    }
}

void TGridLayout::ChildChanged(TControl*) {
    Realign();
}
