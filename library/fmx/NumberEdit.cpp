#include "library/fmx/NumberEdit.h"

#include "library/fmx/VirtualNumPad.h"
#include "platform/ui/EventGuard.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

TQKNumberEdit::TQKNumberEdit(QWidget* parent) : TEdit(parent) {
    SetTextAlign(TTextAlign::Trailing);
    SetFilterChar(QStringLiteral(".,0123456789"));
}

void TQKNumberEdit::ApplyKind() {
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
    if (!pad || pad->Target() != this)
        return;
    pad->SetKind(FSearch               ? TQKVirtualNumPadType::ntSearch
                 : FDecimalPlaces != 0 ? TQKVirtualNumPadType::ntFloat
                                       : TQKVirtualNumPadType::ntInteger);
}

void TQKNumberEdit::SetDecimalPlaces(int Value) {
    FDecimalPlaces = Value;
    ApplyKind();
}

void TQKNumberEdit::SetKeyboardColor(const QColor& Value) {
    FKeyboardColor = Value;
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
    if (pad && pad->Target() == this)
        pad->Callout()->Fill()->SetColor(Value);
}

void TQKNumberEdit::SetSearch(bool Value) {
    FSearch = Value;
    SetDecimalPlaces(0);
}

void TQKNumberEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    TEdit::SetReadOnly(Value);
}

QString TQKNumberEdit::FormatValue(double Value) const {
    const int places = std::max(0, FDecimalPlaces);
    QString digits = QLocale::c().toString(std::abs(Value), 'f', places);
    const bool negative =
        Value < 0 && std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= '1' && c <= '9'; });
    QString integer = digits.section('.', 0, 0);
    const QString decimals = digits.section('.', 1);
    if (FFixedSize > 0 && integer.size() < FFixedSize)
        integer = QString(FFixedSize - integer.size(), '0') + integer;
    QString text = (negative ? QStringLiteral("-") : QString()) + integer;
    if (places > 0)
        text += FDecimalSeparator + decimals;
    return text;
}

double TQKNumberEdit::Value() const {
    QString text = Text().trimmed();
    if (FDecimalSeparator != '.') {
        if (text.contains('.'))
            return 0; // "." is not this edit's separator: not a number as it reads numbers
        text.replace(FDecimalSeparator, '.');
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0;
}

void TQKNumberEdit::SetValue(double Value) {
    SetText(FormatValue(Value));
}

void TQKNumberEdit::Reformat() {
    QString text = Text().trimmed();
    bool parsed = !text.isEmpty() && (FDecimalSeparator == '.' || !text.contains('.'));
    double number = 0;
    if (parsed) {
        text.replace(FDecimalSeparator, '.');
        number = QLocale::c().toDouble(text, &parsed);
    }
    if (!parsed)
        number = 0;
    else if (FUseMaxValue && !(number <= FMaxValue))
        number = FMaxValue;
    else if (FUseMinValue && number < FMinValue)
        number = FMinValue;
    // Reformatting alone is not a change: the change event stays quiet, unless the number itself
    // changed (clamped, or rounded to the edit's places), so that the owner holds what it shows.
    const double before = Value();
    TNotifyEvent change = OnChange();
    SetOnChange({});
    SetValue(number);
    SetOnChange(std::move(change));
    if (Value() != before && OnChange())
        Ui::GuardEvent([this] { OnChange()(this); });
}

void TQKNumberEdit::TakeKeypad() {
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Instance();
    pad->SetTarget(this);
    pad->Callout()->Fill()->SetColor(FKeyboardColor);
    pad->SetOnButtonClick([this](QObject*, quint16 KeyCode) { KeypadButtonClick(KeyCode); });
    pad->SetOnClosePopup([this](QObject* Sender) { KeypadClosed(Sender); });
    ApplyKind();
    FFirstEnter = true;
    pad->Open();
}

void TQKNumberEdit::ShowKeyboard() {
    if (!parentWidget() || FReadOnly)
        return;
    TEdit::SetReadOnly(true); // typing goes only through the keypad
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Instance();
    pad->PlaceFor(this);
    if (pad->Target() != this) {
        TakeKeypad();
        FForceSelection = true;
        SelectAll();
    }
}

void TQKNumberEdit::DoEnter() {
    TEdit::DoEnter();
    // A tap or the screen's code opens the keypad; the focus Qt passes on by itself (the window
    // activated with nothing focused, the focused control hidden) does not, or a keypad would
    // open over whatever the representative is doing.
    const Qt::FocusReason reason = EnterReason();
    if (reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason)
        ShowKeyboard();
}

void TQKNumberEdit::EditPressed() {
    if (FReadOnly)
        return;
    // The keypad is made here when there is none yet: the edit may hold the focus without it (the
    // window's activation gave it), and then this tap is the first that opens it.
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Instance();
    if (pad->Target() != this) {
        TEdit::SetReadOnly(true);
        pad->Close();
        pad->PlaceFor(this);
        TakeKeypad();
        FForceSelection = true;
    }
}

void TQKNumberEdit::EditReleased() {
    // The press has put the caret under the finger by now; the tap that gave this edit the keypad
    // still selects the whole text, so that the first key replaces it.
    if (FForceSelection) {
        SelectAll();
        FForceSelection = false;
    }
}

void TQKNumberEdit::DoExit() {
    TEdit::DoExit();
    if (TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing(); pad && pad->Target() == this) {
        pad->SetTarget(nullptr);
        pad->Close();
    }
    Reformat();
}

void TQKNumberEdit::KeypadButtonClick(quint16 KeyCode) {
    if (!TEdit::ReadOnly())
        return;
    TEdit::SetReadOnly(false);
    if (KeyCode != 8 && !FFirstEnter)
        ClearSelection();
    FFirstEnter = false;
    int key = KeyCode;
    QChar keyChar;
    if (KeyCode == 44) {
        if (FSearch) {
            TEdit::SetReadOnly(true);
            if (TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing())
                pad->Close();
            if (FOnSearch)
                FOnSearch(this);
            return;
        }
        keyChar = FDecimalSeparator;
    } else if (KeyCode != 8)
        keyChar = QChar(KeyCode);
    KeyDown(key, keyChar, Qt::NoModifier);
    TEdit::SetReadOnly(true);
}

void TQKNumberEdit::KeypadClosed(QObject* Sender) {
    // Leaving the keypad is leaving the edit: it loses the focus and reformats.
    if (IsFocused())
        ClearFocus();
    else
        DoExit();
    TEdit::SetReadOnly(true);
    if (FOnCloseKeyboard)
        FOnCloseKeyboard(Sender);
}

void TQKNumberEdit::KeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
    if (KeyChar == FDecimalSeparator && Text().contains(FDecimalSeparator))
        return;
    TEdit::KeyDown(Key, KeyChar, Shift);
}
