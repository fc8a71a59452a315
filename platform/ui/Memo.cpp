/*
 * Wraps a QPlainTextEdit that fills the control and holds the text; no second copy is kept here.
 * The editor's textChanged signal reaches the OnChange handler through Ui::GuardEvent, whether
 * typing or SetText caused it. Focus given to the control passes to the editor by proxy, so focus
 * is also queried there.
 */
#include "platform/ui/Memo.h"

#include "platform/ui/EventGuard.h"

#include <QPlainTextEdit>
#include <cmath>

TMemo::TMemo(QWidget* parent) : TControl(parent), FEditor(new QPlainTextEdit(this)) {
    SetFrame(true);
    ShowPart(FEditor);
    FEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FEditor->setTabChangesFocus(true);
    setFocusProxy(FEditor);
    connect(FEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (FOnChange)
            Ui::GuardEvent([this] { FOnChange(this); });
    });
    SetSize(200, 80);
    SetFontSize(16);
}

QString TMemo::Text() const {
    return FEditor->toPlainText();
}

void TMemo::SetText(const QString& Value) {
    // setPlainText signals a change even for equal text and resets the cursor and undo history, so
    // equal text stops here.
    if (Value != FEditor->toPlainText())
        FEditor->setPlainText(Value);
}

bool TMemo::ReadOnly() const {
    return FEditor->isReadOnly();
}

void TMemo::SetReadOnly(bool Value) {
    FEditor->setReadOnly(Value);
}

void TMemo::SetFontSize(float Value) {
    QFont font = FEditor->font();
    // Whole pixels, at least 1, because setPixelSize rejects zero and below: 15.6 gives 16, 0.3
    // gives 1.
    font.setPixelSize(std::max(1, int(std::lround(Value))));
    FEditor->setFont(font);
}

void TMemo::SetFrame(bool Value) {
    FEditor->setFrameShape(Value ? QFrame::StyledPanel : QFrame::NoFrame);
}

bool TMemo::IsFocused() const {
    return FEditor->hasFocus();
}

void TMemo::SetFocus() {
    FEditor->setFocus(Qt::OtherFocusReason);
}

void TMemo::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    FEditor->setGeometry(rect());
}
