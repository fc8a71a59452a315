#include "platform/ui/FlowLayout.h"

#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* parent) : TLayout(parent) {}

void TFlowLayout::ChildChanged(TControl*) {
    // Every child is placed by the flow, so any change of one places them all again.
    Realign();
}

void TFlowLayout::DoRealign() {
    const QRectF area = AlignArea();
    float right = float(area.right());
    float top = float(area.top());
    float rowHeight = 0;
    for (TControl* child : Controls()) {
        if (!child->Visible())
            continue;
        const TBounds& m = *child->Margins();
        const float width = child->Width() + m.Left() + m.Right();
        const float height = child->Height() + m.Top() + m.Bottom();
        // A child wider than the whole row still gets a row of its own.
        if (right - width < area.left() && right < area.right()) {
            right = float(area.right());
            top += rowHeight;
            rowHeight = 0;
        }
        right -= width;
        PlaceChild(child, QRectF(right + m.Left(), top + m.Top(), child->Width(), child->Height()));
        rowHeight = std::max(rowHeight, height);
    }
}
