/*
 * Keeps the tick and the caption and draws both. A tap goes through Click() to SetChecked(), so
 * taps and program changes share one path: store, ask for a repaint, notify.
 */
#include "shell/uCaixaMarcacao.h"

#include "library/MaterialIcons.h"
#include "platform/ui/TextFont.h"

#include <QPainter>

namespace {
const QColor CorMarca(0x1E, 0x88, 0xE5);
const QColor CorTexto(0x42, 0x42, 0x42);
constexpr float FonteTexto = 16;
} // namespace

TCaixaMarcacao::TCaixaMarcacao(QWidget* parent) : TControl(parent) {
    SetSize(260, 36);
}

void TCaixaMarcacao::SetChecked(bool Value) {
    // An unchanged value stops here, so a handler that sets the same state again does not call
    // itself endlessly.
    if (FChecked == Value)
        return;
    FChecked = Value;
    update();
    if (FOnChange)
        FOnChange(this);
}

void TCaixaMarcacao::SetText(const QString& Value) {
    FText = Value;
    update();
}

void TCaixaMarcacao::SetEnabled(bool Value) {
    setEnabled(Value);
    update();
}

void TCaixaMarcacao::Click() {
    if (!isEnabled())
        return;
    SetChecked(!FChecked);
    TControl::Click();
}

void TCaixaMarcacao::Paint(QPainter& canvas) {
    canvas.save();
    if (!isEnabled())
        canvas.setOpacity(0.4);
    // At the default height of 36 the icon is 28 wide with 4 above and below, and the caption
    // starts at 36.
    const float lado = std::min(Height(), 28.0f);
    const QRectF icone(0, (Height() - lado) / 2, lado, lado);
    MaterialIcons::Draw(canvas, icone, FChecked ? "check_box" : "check_box_outline_blank",
                        FChecked ? CorMarca : CorTexto);
    canvas.setPen(CorTexto);
    TTextFont(font(), FonteTexto)
        .Draw(canvas, QRectF(lado + 8, 0, Width() - lado - 8, Height()), Qt::AlignLeft | Qt::AlignVCenter,
              FText);
    canvas.restore();
}
