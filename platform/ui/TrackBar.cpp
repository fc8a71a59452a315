/*
 * Converts between a value and a place on a horizontal run, both ways: ValueAt() turns a pointer's
 * x into a value and Paint() turns the value into the thumb's centre, both over Trilho(). A left
 * press sets the value and starts a drag that lasts until a button is released.
 */
#include "platform/ui/TrackBar.h"

#include <QPainter>
#include <algorithm>

namespace {
const QColor CorTrilho(0x9E, 0xA4, 0xA8);
const QColor CorFeito(0x2E, 0x86, 0xDE);
constexpr float RaioPolegar = 9;
} // namespace

TTrackBar::TTrackBar(QWidget* parent) : TControl(parent) {
    SetHitTest(true);
    SetSize(100, 24);
}

void TTrackBar::SetMin(double value) {
    FMin = value;
    // Brings the value into the new range without firing OnChange. The update() that follows is
    // still needed, as the thumb moves even when the value stays.
    SetValue(FValue, false);
    update();
}

void TTrackBar::SetMax(double value) {
    FMax = value;
    SetValue(FValue, false);
    update();
}

void TTrackBar::SetValue(double value, bool avisar) {
    // std::clamp needs ordered bounds, so an empty or reversed range gives Min instead.
    const double novo = FMax > FMin ? std::clamp(value, FMin, FMax) : FMin;
    if (novo == FValue)
        return;
    FValue = novo;
    update();
    if (avisar && FOnChange)
        FOnChange(this);
}

QRectF TTrackBar::Trilho() const {
    // A width of 100 gives a run from 9 to 91; the rectangle has no height and its top is the
    // centre line.
    return QRectF(RaioPolegar, Height() / 2, std::max(0.f, Width() - 2 * RaioPolegar), 0);
}

double TTrackBar::ValueAt(float x) const {
    const QRectF trilho = Trilho();
    if (trilho.width() <= 0 || FMax <= FMin)
        return FMin;
    // With that run and a range of 0 to 10, x = 50 gives 0.5 and so 5; a drag past either end
    // stays at the limit.
    const double fracao = std::clamp((x - trilho.left()) / trilho.width(), 0.0, 1.0);
    return FMin + fracao * (FMax - FMin);
}

void TTrackBar::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseDown(button, shift, x, y);
    if (button != Qt::LeftButton)
        return;
    FArrastando = true;
    SetValue(ValueAt(x));
}

void TTrackBar::MouseMove(Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseMove(shift, x, y);
    if (FArrastando)
        SetValue(ValueAt(x));
}

void TTrackBar::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseUp(button, shift, x, y);
    FArrastando = false;
}

void TTrackBar::Paint(QPainter& canvas) {
    const QRectF trilho = Trilho();
    canvas.setOpacity(AbsoluteOpacity());
    canvas.setRenderHint(QPainter::Antialiasing);
    const double fracao = FMax > FMin ? (FValue - FMin) / (FMax - FMin) : 0;
    const QPointF inicio(trilho.left(), trilho.top());
    const QPointF polegar(trilho.left() + trilho.width() * fracao, trilho.top());
    canvas.setPen(QPen(CorTrilho, 4, Qt::SolidLine, Qt::RoundCap));
    canvas.drawLine(inicio, QPointF(trilho.right(), trilho.top()));
    canvas.setPen(QPen(CorFeito, 4, Qt::SolidLine, Qt::RoundCap));
    canvas.drawLine(inicio, polegar);
    canvas.setPen(QPen(Qt::white, 2));
    canvas.setBrush(CorFeito);
    // Half of the 2-unit outline falls outside radius 8, so the thumb reaches the full 9.
    canvas.drawEllipse(polegar, RaioPolegar - 1, RaioPolegar - 1);
}
