#pragma once
// The activity indicator: a ring of strokes that turns while work of unknown length runs.
// It turns only while it is enabled and shown. User-interface thread only.

#include "platform/ui/Control.h"

class QTimer;

class TAniIndicator : public TControl {
    Q_OBJECT
    Q_PROPERTY(bool Running READ Running WRITE SetRunning)

public:
    explicit TAniIndicator(QWidget* parent = nullptr);

    bool Running() const { return FRunning; }
    void SetRunning(bool value);
    // The stroke drawn brightest, from 0 to StrokeCount - 1.
    int Step() const { return FStep; }
    static constexpr int StrokeCount = 12;

protected:
    void Paint(QPainter& canvas) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateTimer();

    QTimer* FTimer;
    bool FRunning = true;
    int FStep = 0;
};
