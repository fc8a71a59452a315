#pragma once
// The day-number date of the system: a date-time counted in days from day 0, 30/12/1899,
// with the time of day as the fraction. Pure functions; any thread.

#include <QDate>
#include <QDateTime>

namespace DayNumber {

// 30/12/1899 00:00, the date a missing or unreadable date stands for.
QDate ZeroDate();
QDateTime Zero();
bool IsZero(const QDateTime& value);

double FromDateTime(const QDateTime& value);
QDateTime ToDateTime(double days);

} // namespace DayNumber
