/*
 * Holds the values and calls the owner back only when one differs, which also ends loops of owner
 * and object setting each other to the same value.
 */
#include "platform/ui/Bounds.h"

TPosition::TPosition(QObject* owner, std::function<void(QPointF)> onChange)
    : QObject(owner), FOnChange(std::move(onChange)) {}

void TPosition::SetPoint(float x, float y) {
    if (x == FX && y == FY)
        return;
    const QPointF old(FX, FY);
    FX = x;
    FY = y;
    // Called after storing, so the owner sees the new point here and gets the old one as argument.
    if (FOnChange)
        FOnChange(old);
}

TBounds::TBounds(QObject* owner, std::function<void()> onChange)
    : QObject(owner), FOnChange(std::move(onChange)) {}

void TBounds::Set(float left, float top, float right, float bottom) {
    if (left == FLeft && top == FTop && right == FRight && bottom == FBottom)
        return;
    FLeft = left;
    FTop = top;
    FRight = right;
    FBottom = bottom;
    if (FOnChange)
        FOnChange();
}
