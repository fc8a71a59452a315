#pragma once
// A container that places its children in cells of one size, row by row (horizontal) or
// column by column (vertical), starting a new row or column where the next cell would not
// fit. Each child fills its cell less its margins. User-interface thread only.

#include "platform/ui/Control.h"

class TGridLayout : public TControl {
    Q_OBJECT
    Q_PROPERTY(float ItemWidth READ ItemWidth WRITE SetItemWidth)
    Q_PROPERTY(float ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(Ui::TOrientation Orientation READ Orientation WRITE SetOrientation)

public:
    explicit TGridLayout(QWidget* parent = nullptr);

    float ItemWidth() const { return FItemWidth; }
    void SetItemWidth(float value);
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float value);
    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation value);

protected:
    void DoRealign() override;
    void ChildChanged(TControl* child) override;

private:
    float FItemWidth = 64;
    float FItemHeight = 64;
    TOrientation FOrientation = TOrientation::Horizontal;
};
