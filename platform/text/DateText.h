#pragma once
// Dates and times as text with Delphi-style patterns ("dd/mm/yyyy", "yyyy-mm-dd hh:nn:ss",
// "dd.MM.yyyy HH:mm:ss": letters in any case, "m" after "h" meaning minutes, "/" and ":" the
// settings' separators, quoted literals), and the reading of such text back.
// Pure functions; any thread (the process-wide settings are only read).

#include "platform/text/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// An invalid value is written as day 0, 30/12/1899 00:00. An empty pattern means "c": the short date
// and, when the time is not midnight, the long time.
QString FormatDateTime(const QString& format, const QDateTime& value,
                       const TFormatSettings& settings = FormatSettings());
QString FormatDateTime(const QString& format, const QDate& value,
                       const TFormatSettings& settings = FormatSettings());

QString DateToStr(const QDateTime& value, const TFormatSettings& settings = FormatSettings());
QString DateToStr(const QDate& value, const TFormatSettings& settings = FormatSettings());
QString TimeToStr(const QDateTime& value, const TFormatSettings& settings = FormatSettings());
// The date, followed by the long time unless the time is midnight.
QString DateTimeToStr(const QDateTime& value, const TFormatSettings& settings = FormatSettings());

// Reads day, month and year in the order of the settings' short date format, separated by the
// settings' date separator (a missing year is this year; two-digit years fall within the century
// window; a first number of four digits is always the year). A date-time may carry a time after
// blanks: hours, minutes, optional seconds and milliseconds, and an optional AM/PM. Text that does
// not read raises EConvertError with a Portuguese message.
QDateTime StrToDate(const QString& text, const TFormatSettings& settings = FormatSettings());
QDateTime StrToDateDef(const QString& text, const QDateTime& defaultValue,
                       const TFormatSettings& settings = FormatSettings());
bool TryStrToDate(const QString& text, QDateTime& value, const TFormatSettings& settings = FormatSettings());
QDateTime StrToDateTime(const QString& text, const TFormatSettings& settings = FormatSettings());
QDateTime StrToDateTimeDef(const QString& text, const QDateTime& defaultValue,
                           const TFormatSettings& settings = FormatSettings());
bool TryStrToDateTime(const QString& text, QDateTime& value,
                      const TFormatSettings& settings = FormatSettings());
// A time alone stands on day 0.
QDateTime StrToTime(const QString& text, const TFormatSettings& settings = FormatSettings());
bool TryStrToTime(const QString& text, QDateTime& value, const TFormatSettings& settings = FormatSettings());
