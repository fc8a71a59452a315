#pragma once
// A rectangle with a pointed tail on one side, the frame of a pop-up menu that points at the
// control it belongs to. The tail takes CalloutLength from the rectangle on its side; fill and
// stroke draw the whole outline. User-interface thread only.

#include "platform/ui/Rectangle.h"

enum class TCalloutPosition { Top, Left, Bottom, Right };

class TCalloutRectangle : public TRectangle {
    Q_OBJECT
    Q_PROPERTY(float CalloutLength READ CalloutLength WRITE SetCalloutLength)
    Q_PROPERTY(float CalloutWidth READ CalloutWidth WRITE SetCalloutWidth)
    Q_PROPERTY(float CalloutOffset READ CalloutOffset WRITE SetCalloutOffset)

public:
    explicit TCalloutRectangle(QWidget* parent = nullptr);

    TCalloutPosition CalloutPosition() const { return FCalloutPosition; }
    void SetCalloutPosition(TCalloutPosition value);
    float CalloutLength() const { return FCalloutLength; }
    void SetCalloutLength(float value);
    float CalloutWidth() const { return FCalloutWidth; }
    void SetCalloutWidth(float value);
    // Where the tail's middle stands along its side, from the side's start; 0 centres it.
    float CalloutOffset() const { return FCalloutOffset; }
    void SetCalloutOffset(float value);

    // The outline (body and tail) in local units, as it is drawn.
    QPainterPath Outline() const;

protected:
    void Paint(QPainter& canvas) override;
    QRectF PaintBounds() const override;

private:
    TCalloutPosition FCalloutPosition = TCalloutPosition::Right;
    float FCalloutLength = 11;
    float FCalloutWidth = 23;
    float FCalloutOffset = 0;
};
