#pragma once
// A horizontal bar that shows how far a task has come between a minimum and a maximum.
// User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>

class TProgressBar : public TControl {
    Q_OBJECT
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_PROPERTY(double Value READ Value WRITE SetValue)

public:
    explicit TProgressBar(QWidget* parent = nullptr);

    double Min() const { return FMin; }
    void SetMin(double value);
    double Max() const { return FMax; }
    void SetMax(double value);
    // Kept between Min and Max.
    double Value() const { return FValue; }
    void SetValue(double value);
    // The part of the bar that is filled, from 0 to 1.
    double Fraction() const;

protected:
    void Paint(QPainter& canvas) override;

private:
    double FMin = 0;
    double FMax = 100;
    double FValue = 0;
};
