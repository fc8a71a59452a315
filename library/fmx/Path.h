#pragma once
// A shape that fills and strokes the path of its script, drawn again at every size with the
// control's width and height as the script's variables WIDTH and HEIGHT.
// User-interface thread only.

#include "platform/ui/Shape.h"

#include <QPainterPath>
#include <QStringList>
#include <memory>

class TPathScript;

// Fills and outlines a path with the given brushes, at the given opacity.
void PaintPath(QPainter& canvas, const QPainterPath& path, const TBrush& fill, const TStrokeBrush& stroke,
               float opacity);
// The rectangle PaintPath covers: the path and the whole width of its outline, joins included.
QRectF PathPaintBounds(const QPainterPath& path, const TStrokeBrush& stroke);

// The shape that paints one script with its own fill and stroke.
// User-interface thread only.
class TQKPath final : public TShape {
    Q_OBJECT
    Q_PROPERTY(QStringList Path READ Path WRITE setPath)

public:
    explicit TQKPath(QWidget* parent = nullptr);
    ~TQKPath() override;

    const QStringList& Path() const { return FPath; }
    // Takes a new script and draws it. A script that cannot be drawn as written raises
    // EPathScriptError naming the line, and the shape keeps the script it had.
    void setPath(const QStringList& Value);
    // Builds the path again for the current size and paints it.
    void UpdatePath();
    // The path built from the script at the current size.
    const QPainterPath& PathData() const;

protected:
    void Paint(QPainter& canvas) override;
    QRectF PaintBounds() const override;
    void Resize() override;

private:
    void SetSizeVariables();

    std::unique_ptr<TPathScript> FScript;
    QStringList FPath;
};
