#pragma once
// A horizontal slider over a range, moved by a finger or the mouse: the position bar of the video
// players. A value set in code fires OnChange only when asked. User-interface thread only.

#include "platform/ui/Control.h"

class TTrackBar : public TControl {
    Q_OBJECT

public:
    explicit TTrackBar(QWidget* parent = nullptr);

    double Min() const { return FMin; }
    void SetMin(double value);
    double Max() const { return FMax; }
    void SetMax(double value);
    // Kept between Min and Max; OnChange fires when the value changed and `avisar` is set.
    double Value() const { return FValue; }
    void SetValue(double value, bool avisar = true);
    // The value under a point of the control, in local units.
    double ValueAt(float x) const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;
    void MouseMove(Qt::KeyboardModifiers shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;

protected:
    void Paint(QPainter& canvas) override;

private:
    // The run of the thumb's centre: the width less a thumb's radius at each end.
    QRectF Trilho() const;

    double FMin = 0;
    double FMax = 10;
    double FValue = 0;
    bool FArrastando = false;
    TNotifyEvent FOnChange;
};
