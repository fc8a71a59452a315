#pragma once
// A date field of the filter drawers: shows the day as dd/mm/yyyy (empty: no date) and, when tapped,
// opens a month calendar as a pop-up over a host control; "Feito" takes the day picked there, "Limpar"
// leaves the field without a date. User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QDate>
#include <QPointer>

class TCalendario;
class TPopDialog;

class TCampoData final : public TRectangle {
    Q_OBJECT

public:
    explicit TCampoData(QWidget* parent = nullptr);

    // Invalid when the field holds no date.
    QDate Data() const { return FData; }
    void setData(const QDate& Value);
    // The day as shown, empty without one.
    QString Text() const;
    // The control the pop-up covers (the screen's main layout).
    void setHost(TControl* Value) { FHost = Value; }
    // Opens the calendar on the field's day (today's month without one).
    void Escolher();
    // The pop-up and its calendar, once opened.
    TPopDialog* Dialogo() const;
    TCalendario* Calendario() const { return FCalendario; }

    void Click() override;

protected:
    void Paint(QPainter& canvas) override;

private:
    QDate FData;
    QPointer<TControl> FHost;
    QPointer<TPopDialog> FDialogo;
    TCalendario* FCalendario = nullptr;
};
