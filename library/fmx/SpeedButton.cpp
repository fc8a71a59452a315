/*
 * Paints a button from a pressed flag, a caption and a picture, with the setters storing a value
 * and asking for a repaint. MouseDown raises the flag; MouseUp and Click lower it. With an action
 * bound, the mouse-up handler in place becomes ButtonMouseUp, which calls the handler saved in
 * FUPEvent and then the action.
 */
#include "library/fmx/SpeedButton.h"

#include "platform/ui/TextFont.h"

#include <QPainter>

namespace {
const QColor PressedFace(0, 0, 0, 40);
constexpr float CaptionGap = 2;
} // namespace

TQKSpeedButton::TQKSpeedButton(QWidget* parent) : TControl(parent) {
    SetSize(44, 44);
}

void TQKSpeedButton::SetText(const QString& Value) {
    FText = Value;
    update();
}

void TQKSpeedButton::SetImage(const QImage& Value) {
    FImage = Value;
    update();
}

void TQKSpeedButton::SetFontSize(float Value) {
    FFontSize = Value;
    update();
}

void TQKSpeedButton::SetFontColor(const QColor& Value) {
    FFontColor = Value;
    update();
}

void TQKSpeedButton::SetEnabled(bool Value) {
    setEnabled(Value);
    update();
}

void TQKSpeedButton::SetAction(TAction* Value) {
    TControl::SetAction(Value);
    if (Value) {
        SetOnClick({});
        FUPEvent = OnMouseUp();
        SetOnMouseUp([this](QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X,
                            float Y) { ButtonMouseUp(Sender, Button, Shift, X, Y); });
    } else {
        // Unbinding drops the saved handler too; it is not put back.
        SetOnMouseUp({});
        FUPEvent = {};
    }
}

void TQKSpeedButton::ButtonMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                   float X, float Y) {
    if (FUPEvent)
        FUPEvent(Sender, Button, Shift, X, Y);
    ExecuteAction();
}

void TQKSpeedButton::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    // Pressing another button clears the flag, so the face darkens for the left one alone.
    FDown = Button == Qt::LeftButton;
    update();
    TControl::MouseDown(Button, Shift, X, Y);
}

void TQKSpeedButton::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    // Lowered before the inherited call, so code run from there finds the button released.
    FDown = false;
    update();
    TControl::MouseUp(Button, Shift, X, Y);
}

void TQKSpeedButton::Click() {
    TControl::Click();
    FDown = false;
    update();
}

void TQKSpeedButton::Paint(QPainter& Canvas) {
    Canvas.setOpacity(AbsoluteOpacity() * (isEnabled() ? 1 : 0.4));
    if (FDown)
        Canvas.fillRect(LocalRect(), PressedFace);
    const TTextFont font(this->font(), FFontSize);
    const qreal captionHeight = FText.isEmpty() ? 0 : font.Height();
    if (!FImage.isNull()) {
        // The picture keeps its proportions in the room the caption leaves.
        const QSizeF natural = FImage.deviceIndependentSize();
        QRectF room(0, 0, Width(), Height() - captionHeight - (captionHeight > 0 ? CaptionGap : 0));
        // The cap of 1.0 keeps small pictures at their natural size. On a 44 x 44 button with a
        // caption 16 high, the room is 44 x 26, so a 52 x 52 picture is scaled by 0.5 to 26 x 26.
        const qreal scale = std::min({1.0, room.width() / natural.width(), room.height() / natural.height()});
        QRectF target(QPointF(0, 0), natural * scale);
        target.moveCenter(room.center());
        Canvas.drawImage(target, FImage);
    }
    if (!FText.isEmpty()) {
        Canvas.setPen(FFontColor);
        // Without a picture the caption is centred in the whole button; with one it takes the
        // bottom band.
        const QRectF box =
            FImage.isNull() ? LocalRect() : QRectF(0, Height() - captionHeight, Width(), captionHeight);
        font.Draw(Canvas, box, Qt::AlignCenter, FText);
    }
}
