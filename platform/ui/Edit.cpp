/*
 * Wraps a Qt line editor that holds the text, and applies the filter and length limit to user
 * input on two paths. Key presses that type are caught by the event filter before the line editor
 * sees them and go to KeyDown, which checks a character before inserting it; other edits happen
 * first and SanitizeEdited corrects the text afterwards. Focus and mouse events pass the same
 * event filter, which calls the virtual hooks and then lets the line editor handle them.
 */
#include "platform/ui/Edit.h"

#include "platform/ui/EventGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

TEdit::TEdit(QWidget* parent) : TControl(parent), FEditor(new QLineEdit(this)) {
    FEditor->installEventFilter(this);
    ShowPart(FEditor);
    FEditor->setFrame(true);
    setFocusProxy(FEditor);
    connect(FEditor, &QLineEdit::textChanged, this, [this] {
        if (FOnChange)
            Ui::GuardEvent([this] { FOnChange(this); });
    });
    // Typing is filtered in KeyDown; a paste, a drop or the context menu's edits arrive here.
    connect(FEditor, &QLineEdit::textEdited, this, [this] { Ui::GuardEvent([this] { SanitizeEdited(); }); });
    SetSize(100, 32);
    ApplyFont();
}

QString TEdit::Text() const {
    return FEditor->text();
}

void TEdit::SetText(const QString& Value) {
    // Text set by code is neither filtered nor cut: setText does not raise textEdited, the signal
    // that starts SanitizeEdited.
    FEditor->setText(Value);
}

void TEdit::SetReadOnly(bool Value) {
    // KeyDown changes the text itself and goes by this flag; the line editor's own flag stops
    // pasting and the other edits it handles.
    FReadOnly = Value;
    FEditor->setReadOnly(Value);
}

bool TEdit::Password() const {
    return FEditor->echoMode() == QLineEdit::Password;
}

void TEdit::SetPassword(bool Value) {
    FEditor->setEchoMode(Value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetTextAlign(TTextAlign Value) {
    FTextAlign = Value;
    const Qt::Alignment horizontal = Value == TTextAlign::Leading    ? Qt::AlignLeft
                                     : Value == TTextAlign::Trailing ? Qt::AlignRight
                                                                     : Qt::AlignHCenter;
    FEditor->setAlignment(horizontal | Qt::AlignVCenter);
}

void TEdit::SetFontSize(float Value) {
    FFontSize = Value;
    ApplyFont();
}

void TEdit::SetFontColor(const QColor& Value) {
    QPalette palette = FEditor->palette();
    palette.setColor(QPalette::Text, Value);
    FEditor->setPalette(palette);
}

void TEdit::ApplyFont() {
    // The line editor draws with Qt's whole pixel sizes.
    QFont font = FEditor->font();
    font.setPixelSize(std::max(1, int(std::lround(FFontSize))));
    FEditor->setFont(font);
}

void TEdit::SelectAll() {
    FEditor->selectAll();
}

void TEdit::ClearSelection() {
    if (!FEditor->hasSelectedText())
        return;
    // The end is read before deselect loses it. With "bc" selected in "abcdef" it is 3, so the
    // caret lands after the "c" even if the selection was made backwards.
    const int end = FEditor->selectionEnd();
    FEditor->deselect();
    FEditor->setCursorPosition(end);
}

QString TEdit::SelText() const {
    return FEditor->selectedText();
}

int TEdit::CaretPosition() const {
    return FEditor->cursorPosition();
}

bool TEdit::IsFocused() const {
    return FEditor->hasFocus();
}

void TEdit::SetFocus() {
    FEditor->setFocus(Qt::OtherFocusReason);
}

void TEdit::ClearFocus() {
    FEditor->clearFocus();
}

void TEdit::KeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
    // The handler gets the key by reference, and gets it even while the edit is read-only. Setting
    // Key to 0 and KeyChar to null swallows the key.
    if (OnKeyDown())
        OnKeyDown()(this, Key, KeyChar, Shift);
    if (FReadOnly || (Key == 0 && KeyChar.isNull()))
        return;
    // Selected characters do not count towards the limit, since the insert replaces them: with a
    // limit of 5, "12345" refuses another character, but with "45" selected 5 - 2 = 3 lets it in.
    // Backspace skips both filter and limit.
    if (Key == 8 || Key == Qt::Key_Backspace)
        FEditor->backspace();
    else if (!KeyChar.isNull() && KeyChar.isPrint() &&
             (FFilterChar.isEmpty() || FFilterChar.contains(KeyChar)) &&
             (FMaxLength <= 0 || FEditor->text().size() - FEditor->selectedText().size() < FMaxLength))
        FEditor->insert(QString(KeyChar));
}

void TEdit::SanitizeEdited() {
    const QString text = FEditor->text();
    QString kept;
    int caret = FEditor->cursorPosition();
    // Each character dropped before the caret moves it back by one: "1a2b" with a digits filter
    // and the caret at 4 becomes "12" with the caret at 2.
    for (int i = 0; i < text.size(); ++i) {
        if (FFilterChar.isEmpty() || FFilterChar.contains(text[i]))
            kept += text[i];
        else if (i < FEditor->cursorPosition())
            --caret;
    }
    // The cut takes from the end, wherever the paste went in: "999" pasted after the "1" of "12"
    // gives "19992", which a limit of 4 turns into "1999".
    if (FMaxLength > 0 && kept.size() > FMaxLength)
        kept.truncate(FMaxLength);
    // setText clears the undo history and moves the caret to the end, so text that needs no
    // correction is left alone.
    if (kept == text)
        return;
    FEditor->setText(kept);
    FEditor->setCursorPosition(std::min(caret, int(kept.size())));
}

void TEdit::DoEnter() {
    if (FOnEnter)
        FOnEnter(this);
}

void TEdit::DoExit() {
    if (FOnExit)
        FOnExit(this);
}

bool TEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEditor)
        return TControl::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Stored before DoEnter runs, so that an OnEnter handler can already read EnterReason.
        FEnterReason = static_cast<QFocusEvent*>(event)->reason();
        Ui::GuardEvent([this] { DoEnter(); });
        break;
    case QEvent::FocusOut:
        Ui::GuardEvent([this] { DoExit(); });
        break;
    case QEvent::MouseButtonPress:
        Ui::GuardEvent([this] { EditPressed(); });
        break;
    case QEvent::MouseButtonRelease:
        Ui::GuardEvent([this] { EditReleased(); });
        break;
    case QEvent::KeyPress: {
        // Typing goes through KeyDown, so that every way of typing obeys the same rules;
        // keys that move the caret or select stay with the line editor.
        auto* key = static_cast<QKeyEvent*>(event);
        // Backspace counts as typing whatever the modifiers. Delete, Enter and the arrows have no
        // printable text, and Ctrl or Alt combinations are shortcuts, so those go on to the line
        // editor.
        const bool typing = key->key() == Qt::Key_Backspace ||
                            (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                             !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (!typing)
            break;
        // Local copies, because KeyDown and its handler may change them. Backspace passes a null
        // character, so it is known by its key alone.
        int code = key->key();
        QChar keyChar = key->key() == Qt::Key_Backspace ? QChar() : key->text().at(0);
        Ui::GuardEvent([&] { KeyDown(code, keyChar, key->modifiers()); });
        // The event ends here even if KeyDown refused the character; passed on, the line editor
        // would insert it a second time or against the filter.
        return true;
    }
    default:
        break;
    }
    return false;
}

void TEdit::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    FEditor->setGeometry(rect());
}
