#pragma once
// Fill and stroke of shapes: a kind (none, solid, gradient), a colour, a linear gradient
// and, for strokes, a thickness and a dash. A change is reported to the owning shape.
// User-interface thread only.

#include "platform/ui/UiTypes.h"

#include <QBrush>
#include <QColor>
#include <QGradientStops>
#include <QObject>
#include <QPen>
#include <functional>

// A colour given as the system writes it: $AARRGGBB.
inline QColor AlphaColor(quint32 argb) {
    return QColor::fromRgba(argb);
}

class TBrush : public QObject {
    Q_OBJECT
    Q_PROPERTY(Ui::TBrushKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    TBrush(QObject* owner, TBrushKind kind, const QColor& color, std::function<void()> onChange = {});

    TBrushKind Kind() const { return FKind; }
    void SetKind(TBrushKind value);
    const QColor& Color() const { return FColor; }
    void SetColor(const QColor& value);
    // A linear gradient between two points given as fractions of the shape's rectangle.
    const QGradientStops& GradientStops() const { return FStops; }
    void SetGradient(const QGradientStops& stops, const QPointF& start = {0.5, 0},
                     const QPointF& stop = {0.5, 1});
    // Copies kind, colour and gradient from another brush.
    void Assign(const TBrush& source);
    void SetOnChange(std::function<void()> h) { FOnChange = std::move(h); }

    bool IsVisible() const { return FKind != TBrushKind::None; }
    // The Qt brush that paints this brush over rect.
    QBrush ToQBrush(const QRectF& rect) const;

protected:
    void Changed();

private:
    TBrushKind FKind;
    QColor FColor;
    QGradientStops FStops;
    QPointF FStart{0.5, 0};
    QPointF FStop{0.5, 1};
    std::function<void()> FOnChange;
};

class TStrokeBrush final : public TBrush {
    Q_OBJECT
    Q_PROPERTY(float Thickness READ Thickness WRITE SetThickness)

public:
    TStrokeBrush(QObject* owner, TBrushKind kind, const QColor& color, std::function<void()> onChange = {});

    float Thickness() const { return FThickness; }
    void SetThickness(float value);
    Qt::PenStyle Dash() const { return FDash; }
    void SetDash(Qt::PenStyle value);
    void Assign(const TStrokeBrush& source);
    QPen ToQPen(const QRectF& rect, float thickness) const;

private:
    float FThickness = 1;
    Qt::PenStyle FDash = Qt::SolidLine;
};
