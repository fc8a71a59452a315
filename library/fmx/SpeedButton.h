#pragma once
// The toolbar and dialog button: a caption and/or a picture over a flat face that darkens
// while pressed; it runs its action when the finger is lifted. User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>
#include <QImage>

class TQKSpeedButton : public TControl {
    Q_OBJECT

public:
    explicit TQKSpeedButton(QWidget* parent = nullptr);

    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    // The picture drawn centred above the caption (or alone, centred, without one).
    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& Value);
    float FontSize() const { return FFontSize; }
    void SetFontSize(float Value);
    const QColor& FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& Value);
    // Whether the button takes taps; a disabled one is drawn faded.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Value);

    // Binds the button to the action: every finger lift runs first the mouse-up handler bound
    // before, then the action's handler with the button as sender. The click handler is
    // cleared. nullptr unbinds the mouse-up handler.
    void SetAction(TAction* Value);
    void Click() override;

protected:
    void Paint(QPainter& Canvas) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;

private:
    void ButtonMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X,
                       float Y);

    TMouseEvent FUPEvent;
    QString FText;
    QImage FImage;
    float FFontSize = 12;
    QColor FFontColor{0x33, 0x33, 0x33};
    bool FDown = false;
};
