#pragma once
// A one-line text box: a Qt line editor inside a control, with the text, alignment, accepted
// characters, read-only state, selection, focus events and a key entry point through which
// both the keyboard and on-screen keypads type. User-interface thread only.

#include "platform/ui/Control.h"

#include <QColor>

class QLineEdit;

class TEdit : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const;
    // Sets the text; OnChange fires when it differs.
    void SetText(const QString& Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // A password box shows a mark in place of each character.
    bool Password() const;
    void SetPassword(bool Value);
    // The characters typing may enter; empty accepts all. Pasted or dropped text keeps only
    // these characters too.
    const QString& FilterChar() const { return FFilterChar; }
    void SetFilterChar(const QString& Value) { FFilterChar = Value; }
    // The most characters typing or pasting may leave in the edit; 0 is no limit. Pasted text
    // is filtered first, then cut.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }
    TTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TTextAlign Value);
    float FontSize() const { return FFontSize; }
    void SetFontSize(float Value);
    void SetFontColor(const QColor& Value);

    void SelectAll();
    // Drops the selection and leaves the caret at its end.
    void ClearSelection();
    QString SelText() const;
    int CaretPosition() const;

    // Whether the edit has the keyboard focus; SetFocus gives it the focus.
    bool IsFocused() const;
    void SetFocus();
    void ClearFocus();
    // How the focus came at its last gain: a tap, code, or Qt passing it on by itself (the window
    // activated, the focused control hidden).
    Qt::FocusReason EnterReason() const { return FEnterReason; }

    // One key typed into the edit: Key 8 (or Qt::Key_Backspace) deletes the selection or the
    // character before the caret; a character the filter accepts replaces the selection or
    // goes in at the caret. OnKeyDown sees it first and may clear it. Nothing while read-only.
    virtual void KeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent h) { FOnEnter = std::move(h); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent h) { FOnExit = std::move(h); }

protected:
    // The edit gained or lost the focus; the bases fire OnEnter and OnExit.
    virtual void DoEnter();
    virtual void DoExit();
    // A press of the finger on the edit's text, before the line editor puts the caret under it.
    virtual void EditPressed() {}
    // The finger lifted from the edit's text, after the press placed the caret: the tap ends here.
    virtual void EditReleased() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyFont();

    QLineEdit* FEditor;
    bool FReadOnly = false;
    // Applies the filter and the length to text the user put in other than by typing.
    void SanitizeEdited();

    QString FFilterChar;
    int FMaxLength = 0;
    TTextAlign FTextAlign = TTextAlign::Leading;
    float FFontSize = 14;
    TNotifyEvent FOnChange, FOnEnter, FOnExit;
    Qt::FocusReason FEnterReason = Qt::OtherFocusReason;
};
