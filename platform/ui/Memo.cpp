#include "platform/ui/Memo.h"

#include "platform/ui/EventGuard.h"

#include <QPlainTextEdit>
#include <cmath>

TMemo::TMemo(QWidget* parent) : TControl(parent), FEditor(new QPlainTextEdit(this)) {
    setFocusProxy(FEditor);
    connect(FEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (FOnChange)
            Ui::GuardEvent([this] { FOnChange(this); });
    });
    SetSize(200, 100);
    SetFontSize(14);
}

QString TMemo::Text() const {
    return FEditor->toPlainText();
}

void TMemo::SetText(const QString& Value) {
    if (Value != FEditor->toPlainText())
        FEditor->setPlainText(Value);
}

void TMemo::SetFontSize(float Value) {
    QFont font = FEditor->font();
    font.setPixelSize(std::max(1, int(std::lround(Value))));
    FEditor->setFont(font);
}

void TMemo::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    FEditor->setGeometry(rect());
}
