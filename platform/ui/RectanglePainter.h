#pragma once
// Draws a rectangle figure (fill, stroke, rounded or cut corners, chosen sides) the way
// rectangles and the controls that look like one draw themselves. User-interface thread only.

#include "platform/ui/UiTypes.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;
class TBrush;
class TStrokeBrush;

struct TRectangleLook {
    const TBrush* Fill = nullptr;
    const TStrokeBrush* Stroke = nullptr;
    float XRadius = 0;
    float YRadius = 0;
    TCorners Corners = Ui::AllCorners;
    TCornerType CornerType = TCornerType::Round;
    TSides Sides = Ui::AllSides;
};

// The outline of a rectangle with the given corners.
QPainterPath RectanglePath(const QRectF& r, float xRadius, float yRadius, TCorners corners, TCornerType type);

// Paints the look over the local rectangle at the given opacity. The stroke lies inside the
// rectangle; a rectangle thinner than the stroke is drawn as a line of its own thickness.
void PaintRectangle(QPainter& canvas, const QRectF& local, const TRectangleLook& look, float opacity);
