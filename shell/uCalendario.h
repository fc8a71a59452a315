#pragma once
// A month of days to pick one from: the month and year with arrows to the months around it, the
// weekday initials from Sunday, and the days in six rows; a tap on a day picks it (a day of the month
// before or after turns to that month too). User-interface thread only.

#include "platform/ui/Control.h"

#include <QDate>

class TCalendario final : public TControl {
    Q_OBJECT

public:
    explicit TCalendario(QWidget* parent = nullptr);

    // The picked day; the month shown follows it. An invalid date picks nothing and shows today's month.
    QDate Data() const { return FData; }
    void setData(const QDate& Value);
    // The first day of the month shown.
    QDate Mes() const { return FMes; }
    void MesAnterior();
    void ProximoMes();
    // The day under a point of the control; invalid outside the days.
    QDate DiaEm(const QPointF& ponto) const;

    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;

protected:
    void Paint(QPainter& canvas) override;

private:
    // The day in the first cell: the Sunday on or before the first of the month.
    QDate PrimeiraCelula() const;
    QRectF Celula(int indice) const;

    QDate FData;
    QDate FMes;
    TNotifyEvent FOnChange;
};
