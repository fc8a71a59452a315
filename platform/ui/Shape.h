#pragma once
// The base of controls drawn as a figure with a fill and a stroke (rectangles, paths).
// User-interface thread only.

#include "platform/ui/Brush.h"
#include "platform/ui/Control.h"

class TShape : public TControl {
    Q_OBJECT
    Q_PROPERTY(TBrush* Fill READ Fill)
    Q_PROPERTY(TStrokeBrush* Stroke READ Stroke)

public:
    explicit TShape(QWidget* parent = nullptr);

    TBrush* Fill() const { return FFill; }
    TStrokeBrush* Stroke() const { return FStroke; }

private:
    TBrush* FFill;
    TStrokeBrush* FStroke;
};
