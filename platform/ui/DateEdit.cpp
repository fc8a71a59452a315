/*
 * Shows and edits one date through a Qt date editor that fills the control and holds the value
 * itself; a change of date, by the user or by SetDate, reaches the handler through the event
 * guard.
 */
#include "platform/ui/DateEdit.h"

#include "platform/ui/EventGuard.h"

#include <QDateEdit>
#include <cmath>

TDateEdit::TDateEdit(QWidget* parent) : TControl(parent), FEditor(new QDateEdit(QDate::currentDate(), this)) {
    FEditor->setDisplayFormat("dd/MM/yyyy");
    ShowPart(FEditor);
    FEditor->setCalendarPopup(true);
    setFocusProxy(FEditor);
    connect(FEditor, &QDateEdit::dateChanged, this, [this] {
        if (FOnChange)
            Ui::GuardEvent([this] { FOnChange(this); });
    });
    SetSize(110, 32);
}

QDate TDateEdit::Date() const {
    return FEditor->date();
}

void TDateEdit::SetDate(const QDate& Value) {
    FEditor->setDate(Value.isValid() ? Value : QDate::currentDate());
}

void TDateEdit::SetFontSize(float Value) {
    QFont font = FEditor->font();
    // Qt needs a pixel size above zero: 0.4 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(Value))));
    FEditor->setFont(font);
}

void TDateEdit::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    FEditor->setGeometry(rect());
}
