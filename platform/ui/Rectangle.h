/*
 * Adds corner and side settings to the fill and stroke that come from TShape. They are published
 * as Qt properties, so code working through the meta-object system can read and change them by
 * name and goes through the same setters as direct callers.
 */
#pragma once
// A rectangle figure with fill, stroke, corner radii, corner kinds and chosen sides.
// User-interface thread only.

#include "platform/ui/Shape.h"

class TRectangle : public TShape {
    Q_OBJECT
    Q_PROPERTY(float XRadius READ XRadius WRITE SetXRadius)
    Q_PROPERTY(float YRadius READ YRadius WRITE SetYRadius)
    Q_PROPERTY(Ui::TCorners Corners READ Corners WRITE SetCorners)
    Q_PROPERTY(Ui::TCornerType CornerType READ CornerType WRITE SetCornerType)
    Q_PROPERTY(Ui::TSides Sides READ Sides WRITE SetSides)

public:
    explicit TRectangle(QWidget* parent = nullptr);

    float XRadius() const { return FXRadius; }
    void SetXRadius(float value);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float value);
    TCorners Corners() const { return FCorners; }
    void SetCorners(TCorners value);
    TCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TCornerType value);
    TSides Sides() const { return FSides; }
    void SetSides(TSides value);

protected:
    void Paint(QPainter& canvas) override;

private:
    // Both radii start at 0 and are independent, so a caller who wants equal rounding sets both.
    // No setter limits them.
    float FXRadius = 0;
    float FYRadius = 0;
    // All corners and sides are included at first; callers narrow the sets.
    TCorners FCorners = Ui::AllCorners;
    TCornerType FCornerType = TCornerType::Round;
    TSides FSides = Ui::AllSides;
};
