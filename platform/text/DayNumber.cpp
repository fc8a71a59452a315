#include "platform/text/DayNumber.h"

#include <cmath>

QDate DayNumber::ZeroDate() { return QDate(1899, 12, 30); }

QDateTime DayNumber::Zero() { return QDateTime(ZeroDate(), QTime(0, 0)); }

bool DayNumber::IsZero(const QDateTime& value) { return !value.isValid() || value == Zero(); }

double DayNumber::FromDateTime(const QDateTime& value) {
    if (!value.isValid())
        return 0;
    const double days = ZeroDate().daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the fraction still counts forward from midnight, as the sign of the
    // whole part carries the date and the magnitude of the fraction the time.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime DayNumber::ToDateTime(double days) {
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const qint64 msecs = std::llround(fraction * 86400000.0);
    QDate date = ZeroDate().addDays(static_cast<qint64>(whole));
    if (msecs >= 86400000)
        return QDateTime(date.addDays(1), QTime(0, 0));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}
