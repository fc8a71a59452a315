#pragma once
// A sideways scroll box that hands every pan on to its OnGesture handler and paints a
// rectangle background of its own (fill, stroke, corners, sides), none by default.
// User-interface thread only.

#include "platform/ui/Brush.h"
#include "platform/ui/ScrollBox.h"

class TQKHorzScrollBox : public THorzScrollBox {
    Q_OBJECT
    Q_PROPERTY(Ui::TCornerType CornerType READ CornerType WRITE SetCornerType)
    Q_PROPERTY(Ui::TSides Sides READ Sides WRITE SetSides)
    Q_PROPERTY(Ui::TCorners Corners READ Corners WRITE SetCorners)
    Q_PROPERTY(TBrush* Fill READ Fill)
    Q_PROPERTY(TStrokeBrush* Stroke READ Stroke)
    Q_PROPERTY(float XRadius READ XRadius WRITE SetXRadius)
    Q_PROPERTY(float YRadius READ YRadius WRITE SetYRadius)

public:
    explicit TQKHorzScrollBox(QWidget* parent = nullptr);

    TBrush* Fill() const { return FFill; }
    // Copies the given brush into the box's own.
    void SetFill(const TBrush& Value) { FFill->Assign(Value); }
    TStrokeBrush* Stroke() const { return FStroke; }
    void SetStroke(const TStrokeBrush& Value) { FStroke->Assign(Value); }
    TCorners Corners() const { return FCorners; }
    void SetCorners(TCorners Value);
    TCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TCornerType Value);
    TSides Sides() const { return FSides; }
    void SetSides(TSides Value);
    float XRadius() const { return FXRadius; }
    void SetXRadius(float Value);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float Value);

    // Moves the view to (|X|, |Y|) of the content (kept inside it).
    void Scroll(float X, float Y);
    void CMGesture(const TGestureEventInfo& EventInfo) override;

protected:
    void Paint(QPainter& canvas) override;

private:
    void LookChanged();

    TBrush* FFill;
    TStrokeBrush* FStroke;
    float FXRadius = 0;
    float FYRadius = 0;
    TCorners FCorners = Ui::AllCorners;
    TSides FSides = Ui::AllSides;
    TCornerType FCornerType = TCornerType::Round;
};
