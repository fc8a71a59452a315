#pragma once
// An edit box for numbers typed on the on-screen keypad: right-aligned, a fixed number of
// decimal places, optional minimum and maximum, an optional fixed count of integer digits.
// Focus opens the keypad next to it and the tap selects the whole text, so the first key replaces
// it; leaving it reformats and clamps the text, and a number that changes so fires the change event.
// User-interface thread only.

#include "platform/ui/Edit.h"

#include <QColor>

class TQKNumberEdit : public TEdit {
    Q_OBJECT

public:
    explicit TQKNumberEdit(QWidget* parent = nullptr);

    QChar DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(QChar Value) { FDecimalSeparator = Value; }
    int FixedSize() const { return FFixedSize; }
    void SetFixedSize(int Value) { FFixedSize = Value; }
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int Value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { FMinValue = Value; }
    bool UseMinValue() const { return FUseMinValue; }
    void SetUseMinValue(bool Value) { FUseMinValue = Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }
    bool UseMaxValue() const { return FUseMaxValue; }
    void SetUseMaxValue(bool Value) { FUseMaxValue = Value; }
    const QColor& KeyboardColor() const { return FKeyboardColor; }
    void SetKeyboardColor(const QColor& Value);
    bool Search() const { return FSearch; }
    void SetSearch(bool Value);
    // An edit read-only by design never opens the keypad.
    void SetReadOnly(bool Value);

    // The text read with the edit's own decimal separator; 0 when it is not a number.
    double Value() const;
    // Sets the text to the number in the edit's format (no clamping).
    void SetValue(double Value);
    // The number as the edit shows it: "#0" or FixedSize zeros, then the decimals.
    QString FormatValue(double Value) const;

    // Opens the keypad for this edit, as taking the focus does.
    void ShowKeyboard();

    const TNotifyEvent& OnCloseKeyboard() const { return FOnCloseKeyboard; }
    void SetOnCloseKeyboard(TNotifyEvent h) { FOnCloseKeyboard = std::move(h); }
    const TNotifyEvent& OnSearch() const { return FOnSearch; }
    void SetOnSearch(TNotifyEvent h) { FOnSearch = std::move(h); }

    void KeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) override;

protected:
    void DoEnter() override;
    void DoExit() override;
    void EditPressed() override;
    void EditReleased() override;

private:
    // Makes this edit the keypad's target and opens it.
    void TakeKeypad();
    void KeypadButtonClick(quint16 KeyCode);
    void KeypadClosed(QObject* Sender);
    void Reformat();
    void ApplyKind();

    QChar FDecimalSeparator{','};
    int FFixedSize = 0;
    int FDecimalPlaces = 2;
    double FMinValue = 0;
    bool FUseMinValue = false;
    double FMaxValue = 0;
    bool FUseMaxValue = false;
    bool FReadOnly = false;
    QColor FKeyboardColor = QColor::fromRgba(0xFFF0F0F0);
    TNotifyEvent FOnCloseKeyboard;
    bool FSearch = false;
    TNotifyEvent FOnSearch;
    bool FFirstEnter = true;
    bool FForceSelection = false;
};
