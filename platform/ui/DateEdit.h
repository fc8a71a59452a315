#pragma once
// A date box: the date as "dd/MM/yyyy", typed or chosen on a calendar that drops down; it
// always holds a date, today until one is set. User-interface thread only.

#include "platform/ui/Control.h"

#include <QDate>

class QDateEdit;

class TDateEdit : public TControl {
    Q_OBJECT
    Q_PROPERTY(QDate Date READ Date WRITE SetDate)

public:
    explicit TDateEdit(QWidget* parent = nullptr);

    QDate Date() const;
    // An invalid date shows today.
    void SetDate(const QDate& Value);
    void SetFontSize(float Value);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QDateEdit* FEditor;
    TNotifyEvent FOnChange;
};
