#pragma once
// The on-screen numeric keypad: twelve keys (digits, a lower-left key that is "," for
// decimals, "return" for integers or "search", and backspace) on a callout body that points
// at the edit it types into. There is one keypad in the process, created on first use and
// created again when the form that held it went away. It opens inside the target's form,
// above or below the target, and closes when the finger goes down anywhere else.
// User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QPointer>
#include <array>

class TQKImage;
class TText;

enum class TQKVirtualButtonType { Text, Image, Blank };
enum class TQKVirtualNumPadType { ntInteger, ntFloat, ntSearch };

// One key: a caption or a picture; the fill turns transparent while the finger is on it.
class TQKVirtualButton final : public TRectangle {
    Q_OBJECT

public:
    explicit TQKVirtualButton(QWidget* parent = nullptr);

    // Makes the key a text key with the caption, a picture key showing the named icon, or blank.
    void Configure(TQKVirtualButtonType Type, const QString& Value, quint16 KeyCode);
    TQKVirtualButtonType ButtonType() const { return FButtonType; }
    quint16 KeyCode() const { return FKeyCode; }
    // The caption, or for a picture key the name of its picture.
    const QString& TextValue() const { return FTextValue; }

protected:
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetPressedLook(bool pressed);

    TText* FText = nullptr;
    TQKImage* FImage = nullptr;
    TQKVirtualButtonType FButtonType = TQKVirtualButtonType::Blank;
    quint16 FKeyCode = 0;
    QString FTextValue;
};

// The keypad's body: a rounded rectangle with an arrow on its top or bottom side.
class TQKCallout final : public TRectangle {
    Q_OBJECT

public:
    enum class TSide { Top, Bottom };
    explicit TQKCallout(QWidget* parent = nullptr);

    TSide CalloutSide() const { return FSide; }
    void SetCalloutSide(TSide Value);
    // 0 centres the arrow on its side; otherwise its distance from the left end.
    float CalloutOffset() const { return FOffset; }
    void SetCalloutOffset(float Value);
    static constexpr float ArrowWidth = 25;
    static constexpr float ArrowLength = 10;

protected:
    void Paint(QPainter& Canvas) override;

private:
    TSide FSide = TSide::Top;
    float FOffset = 0;
};

class TQKVirtualNumPad final : public TControl {
    Q_OBJECT

public:
    using TButtonClickEvent = std::function<void(QObject* Sender, quint16 KeyCode)>;

    explicit TQKVirtualNumPad(QWidget* parent = nullptr);
    ~TQKVirtualNumPad() override;

    // The process's keypad, created when there is none (first use, or its form went away).
    static TQKVirtualNumPad* Instance();
    // The keypad if one exists now, without creating one.
    static TQKVirtualNumPad* Existing();

    TQKVirtualNumPadType Kind() const { return FKind; }
    void SetKind(TQKVirtualNumPadType Value);
    TQKCallout* Callout() const { return FCallout; }
    TControl* Grid() const { return FGrid; }
    TQKVirtualButton* Buttons(int Index) const { return FButtons.at(Index); }
    // The edit that owns the keypad now.
    QObject* Target() const { return FTarget; }
    void SetTarget(QObject* Value) { FTarget = Value; }

    // Places the keypad for a target control (in the coordinates of the target's form), above
    // it when there is no room below, and points the arrow at it.
    void PlaceFor(TControl* Target);
    // Shows the keypad in front of everything on the target's form.
    void Open();
    void Close();
    bool IsOpen() const { return FOpen; }

    const TButtonClickEvent& OnButtonClick() const { return FOnButtonClick; }
    void SetOnButtonClick(TButtonClickEvent h) { FOnButtonClick = std::move(h); }
    const TNotifyEvent& OnClosePopup() const { return FOnClosePopup; }
    void SetOnClosePopup(TNotifyEvent h) { FOnClosePopup = std::move(h); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ButtonClicked(TQKVirtualButton* Button);
    void SetRoundedCorners(TCorners one, TCorners three, TCorners nine, TCorners eleven);

    TQKCallout* FCallout;
    TControl* FGrid;
    std::array<TQKVirtualButton*, 12> FButtons{};
    TButtonClickEvent FOnButtonClick;
    TNotifyEvent FOnClosePopup;
    TQKVirtualNumPadType FKind = TQKVirtualNumPadType::ntFloat;
    QPointer<QObject> FTarget;
    QPointer<QWidget> FForm;
    bool FOpen = false;
};
