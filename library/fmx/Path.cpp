/*
 * Draws a script's path with a fill and an outline, and works out the area this covers. Setting a
 * script or resizing the control puts the size into the script's variables, runs the script and
 * keeps the path. Painting and bounds read that kept path without running the script, so it must
 * be rebuilt before the control is told that its bounds changed.
 */
#include "library/fmx/Path.h"

#include "library/fmx/PathScript.h"

#include <QPainter>
#include <QPainterPathStroker>

void PaintPath(QPainter& canvas, const QPainterPath& path, const TBrush& fill, const TStrokeBrush& stroke,
               float opacity) {
    const QRectF bounds = path.boundingRect();
    canvas.save();
    canvas.setOpacity(canvas.opacity() * opacity);
    // Filled first, so the inner half of the outline lies over the fill.
    if (fill.IsVisible())
        canvas.fillPath(path, fill.ToQBrush(bounds));
    if (stroke.IsVisible())
        canvas.strokePath(path, stroke.ToQPen(bounds, stroke.Thickness()));
    canvas.restore();
}

QRectF PathPaintBounds(const QPainterPath& path, const TStrokeBrush& stroke) {
    const QRectF bounds = path.boundingRect();
    if (!stroke.IsVisible() || path.isEmpty())
        return bounds;
    const QPainterPathStroker outline(stroke.ToQPen(bounds, stroke.Thickness()));
    // The stroker turns the outline into a shape, so pointed joins that reach past half the
    // thickness count too.
    return bounds.united(outline.createStroke(path).boundingRect());
}

TQKPath::TQKPath(QWidget* parent) : TShape(parent), FScript(std::make_unique<TPathScript>()) {
    SetSize(50, 50);
}

TQKPath::~TQKPath() = default;

void TQKPath::setPath(const QStringList& Value) {
    SetSizeVariables();
    // Throws before FPath changes. The sizes are set first because the script may use them.
    FScript->CheckScript(Value);
    FPath = Value;
    UpdatePath();
}

void TQKPath::UpdatePath() {
    SetSizeVariables();
    FScript->SetScript(FPath);
    PaintBoundsChanged();
    update();
}

const QPainterPath& TQKPath::PathData() const {
    return FScript->Path();
}

void TQKPath::Paint(QPainter& canvas) {
    PaintPath(canvas, FScript->Path(), *Fill(), *Stroke(), AbsoluteOpacity());
}

QRectF TQKPath::PaintBounds() const {
    return PathPaintBounds(FScript->Path(), *Stroke()).united(LocalRect());
}

void TQKPath::Resize() {
    UpdatePath();
    TShape::Resize();
}

void TQKPath::SetSizeVariables() {
    FScript->setValue(QStringLiteral("width"), Width());
    FScript->setValue(QStringLiteral("height"), Height());
}
