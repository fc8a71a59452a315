/*
 * Draws a ring of fading strokes and turns it with a timer. Each tick advances the step and asks
 * for a repaint, and Paint derives the brightness of the strokes from that step; switching,
 * showing and hiding all meet in UpdateTimer.
 */
#include "platform/ui/AniIndicator.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
// With twelve strokes a full turn takes 12 × 80 = 960 ms.
constexpr int StepMilliseconds = 80;
const QColor StrokeColor(0x69, 0x69, 0x69);
} // namespace

TAniIndicator::TAniIndicator(QWidget* parent) : TControl(parent), FTimer(new QTimer(this)) {
    SetHitTest(false);
    SetSize(37, 37);
    FTimer->setInterval(StepMilliseconds);
    connect(FTimer, &QTimer::timeout, this, [this] {
        FStep = (FStep + 1) % StrokeCount;
        update();
    });
}

void TAniIndicator::SetRunning(bool value) {
    FRunning = value;
    UpdateTimer();
}

void TAniIndicator::UpdateTimer() {
    // A hidden indicator costs nothing: it turns only while someone can see it.
    if (FRunning && isVisible())
        FTimer->start();
    else
        FTimer->stop();
}

void TAniIndicator::showEvent(QShowEvent* event) {
    TControl::showEvent(event);
    UpdateTimer();
}

void TAniIndicator::hideEvent(QHideEvent* event) {
    TControl::hideEvent(event);
    UpdateTimer();
}

void TAniIndicator::Paint(QPainter& canvas) {
    const qreal side = std::min(Width(), Height());
    if (side <= 0)
        return;
    canvas.translate(Width() / 2.0, Height() / 2.0);
    QPen pen(StrokeColor, side / 10, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < StrokeCount; ++i) {
        // The brightest stroke leads; those behind it fade out.
        const int behind = (FStep - i + StrokeCount) % StrokeCount;
        canvas.setOpacity(AbsoluteOpacity() * (1.0 - 0.75 * behind / (StrokeCount - 1)));
        canvas.setPen(pen);
        // The round cap adds half the pen width, 0.05 of the side, so the stroke ends exactly at
        // the ring's edge, 0.5.
        canvas.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        canvas.rotate(360.0 / StrokeCount);
    }
}
