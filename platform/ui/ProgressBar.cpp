/*
 * Paints a rounded track and, over it, a fill whose width follows the value's place between the
 * limits. Changing either limit passes the stored value through SetValue again, so it is back in
 * range before the repaint.
 */
#include "platform/ui/ProgressBar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
const QColor TrackColor(0xDD, 0xE1, 0xE4);
const QColor FillColor(0x2E, 0x86, 0xDE);
} // namespace

TProgressBar::TProgressBar(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
    SetSize(100, 10);
}

void TProgressBar::SetMin(double value) {
    FMin = value;
    SetValue(FValue);
    update();
}

void TProgressBar::SetMax(double value) {
    FMax = value;
    SetValue(FValue);
    update();
}

void TProgressBar::SetValue(double value) {
    // An empty or reversed range pins the value to Min, as std::clamp needs ordered bounds:
    // raising Min to 200 while Max is 100 gives 200.
    FValue = FMax > FMin ? std::clamp(value, FMin, FMax) : FMin;
    update();
}

double TProgressBar::Fraction() const {
    return FMax > FMin ? (FValue - FMin) / (FMax - FMin) : 0;
}

void TProgressBar::Paint(QPainter& canvas) {
    const QRectF track = LocalRect();
    if (track.isEmpty())
        return;
    const qreal radius = track.height() / 2;
    canvas.setOpacity(AbsoluteOpacity());
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(TrackColor);
    canvas.drawRoundedRect(track, radius, radius);
    QRectF done = track;
    done.setWidth(track.width() * Fraction());
    if (done.width() <= 0)
        return;
    QPainterPath clip;
    clip.addRoundedRect(track, radius, radius);
    // The clip keeps the fill inside the track's round ends; its leading edge stays straight.
    canvas.setClipPath(clip);
    canvas.setBrush(FillColor);
    canvas.drawRect(done);
}
