/*
 * Holds the settings of a rectangle and leaves the drawing to PaintRectangle. The setters store
 * the value as given and request a repaint, even when it is unchanged; Paint then passes the
 * current settings on together.
 */
#include "platform/ui/Rectangle.h"

#include "platform/ui/RectanglePainter.h"

TRectangle::TRectangle(QWidget* parent) : TShape(parent) {
    SetSize(50, 50);
}

void TRectangle::SetXRadius(float value) {
    FXRadius = value;
    update();
}

void TRectangle::SetYRadius(float value) {
    FYRadius = value;
    update();
}

void TRectangle::SetCorners(TCorners value) {
    FCorners = value;
    update();
}

void TRectangle::SetCornerType(TCornerType value) {
    FCornerType = value;
    update();
}

void TRectangle::SetSides(TSides value) {
    FSides = value;
    update();
}

void TRectangle::Paint(QPainter& canvas) {
    // The braces fill the settings by position, so their order must match the type that
    // PaintRectangle takes.
    PaintRectangle(canvas, LocalRect(), {Fill(), Stroke(), FXRadius, FYRadius, FCorners, FCornerType, FSides},
                   AbsoluteOpacity());
}
