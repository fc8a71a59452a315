/*
 * Turns dates and times into text by a format string, and text back into dates and times. Writing
 * goes through AppendFormatted, which walks the format and calls itself for letters that stand for
 * a whole format of the settings. Reading moves one TScanner along the text through ScanDate and
 * ScanTime, each going on where the one before stopped, and EndsHere refuses anything left over.
 * The Try functions set their value only on success; the StrTo functions hand them to ReadOrRaise
 * or ReadOrDefault.
 */
#include "platform/text/DateText.h"

#include "platform/text/DayNumber.h"
#include "platform/text/TextReading.h"

namespace {

// Settles the 12-hour clock for the whole format before any letter is written, because the hour
// usually stands before its marker, as in "hh:nn am/pm".
bool HasTwelveHourMarker(const QString& format) {
    const QString lower = format.toLower();
    return lower.contains("am/pm") || lower.contains("a/p") || lower.contains("ampm");
}

// Fills with zeros but never cuts: Padded(3, 2) gives "03" and Padded(15, 1) gives "15".
QString Padded(int value, int width) {
    return QString::number(value).rightJustified(width, '0');
}

// Takes one run of equal letters at a time, ignoring case. depth counts nested formats: a settings
// format may itself hold "c", "t" or "ddddd", and at depth 2 these write nothing, which stops a
// format that names itself from recursing forever.
void AppendFormatted(QString& out, const QString& format, const QDateTime& value,
                     const TFormatSettings& settings, int depth) {
    const QDate date = value.date();
    const QTime time = value.time();
    const bool twelveHour = HasTwelveHourMarker(format);
    QChar lastLetter;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar upper = c.toUpper();
        int count = 1;
        while (i + count < format.size() && format[i + count].toUpper() == upper)
            ++count;
        if (c == '"' || c == '\'') {
            // Without a closing quote, everything to the end of the format is taken as text.
            const int close = format.indexOf(c, i + 1);
            const int end = close < 0 ? format.size() : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '/') {
            out += settings.DateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += settings.TimeSeparator;
            ++i;
            continue;
        }
        if (upper == 'A') {
            const QString rest = format.mid(i);
            const int hour = time.hour();
            // The first two markers are copied from the format, so their case shows: at 15:00
            // "AM/PM" gives "PM" and "am/pm" gives "pm". Only "ampm" uses the settings' texts.
            if (rest.startsWith("am/pm", Qt::CaseInsensitive)) {
                const QString marker = hour < 12 ? rest.left(2) : rest.mid(3, 2);
                out += marker;
                i += 5;
            } else if (rest.startsWith("a/p", Qt::CaseInsensitive)) {
                out += hour < 12 ? rest.left(1) : rest.mid(2, 1);
                i += 3;
            } else if (rest.startsWith("ampm", Qt::CaseInsensitive)) {
                out += hour < 12 ? settings.TimeAMString : settings.TimePMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        QChar token = upper;
        // M means minutes when the last letter was an hour, even with separators or quoted text
        // between: "hh:mm" writes minutes, "dd/mm" the month. The token becomes N, so the second M
        // run of "hh:mm mm" is the month again.
        if (token == 'M' && lastLetter == 'H')
            token = 'N';
        if (c.isLetter() && c.unicode() < 128)
            lastLetter = token;
        const bool dateOrTimeLetter = QString("YMDHNSZTC").contains(token);
        if (!dateOrTimeLetter) {
            out += c;
            ++i;
            continue;
        }
        i += count;
        switch (token.unicode()) {
        case 'Y':
            // 2024 gives "24" for one or two letters and "2024" for three or more.
            out += count <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
            break;
        case 'M':
            if (count <= 2)
                out += Padded(date.month(), count);
            else
                out +=
                    (count == 3 ? settings.ShortMonthNames : settings.LongMonthNames).value(date.month() - 1);
            break;
        case 'D': {
            // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday index 0 of the
            // name lists.
            const int weekDay = date.dayOfWeek() % 7; // Sunday first
            if (count <= 2)
                out += Padded(date.day(), count);
            else if (count == 3)
                out += settings.ShortDayNames.value(weekDay);
            else if (count == 4)
                out += settings.LongDayNames.value(weekDay);
            else if (depth < 2)
                AppendFormatted(out, count == 5 ? settings.ShortDateFormat : settings.LongDateFormat, value,
                                settings, depth + 1);
            break;
        }
        case 'H': {
            int hour = time.hour();
            if (twelveHour) {
                // On this clock hour 0 shows as 12 and hour 13 as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += Padded(hour, count >= 2 ? 2 : 1);
            break;
        }
        case 'N':
            out += Padded(time.minute(), count >= 2 ? 2 : 1);
            break;
        case 'S':
            out += Padded(time.second(), count >= 2 ? 2 : 1);
            break;
        case 'Z':
            // 7 milliseconds give "7" for one letter and "007" for more.
            out += Padded(time.msec(), count >= 2 ? 3 : 1);
            break;
        case 'T':
            if (depth < 2)
                AppendFormatted(out, count == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat, value,
                                settings, depth + 1);
            break;
        case 'C':
            if (depth < 2) {
                AppendFormatted(out, settings.ShortDateFormat, value, settings, depth + 1);
                // At exactly midnight the time and its blank are left out, so a plain date reads
                // as a date alone.
                if (time != QTime(0, 0)) {
                    out += ' ';
                    AppendFormatted(out, settings.LongTimeFormat, value, settings, depth + 1);
                }
            }
            break;
        }
    }
}

// ---- Reading ----

class TScanner {
public:
    // Keeps a reference, so the text must outlive the scanner. A failed Char or Word does not move
    // the position, which lets callers try alternatives in turn.
    explicit TScanner(const QString& text) : FText(text) {}

    void SkipBlanks() {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }
    bool AtEnd() const { return FPos >= FText.size(); }
    bool Char(QChar c) {
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    // Digits as a number; `digits` tells how many were read (0: none).
    int Number(int& digits) {
        int value = 0;
        digits = 0;
        // Nine digits at most, since 999999999 still fits an int; further digits stay unread.
        while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9' && digits < 9) {
            value = value * 10 + (FText[FPos].unicode() - '0');
            ++FPos;
            ++digits;
        }
        return value;
    }
    bool Word(const QString& word) {
        // An empty word must not match, or an empty AM text in the settings would turn every time
        // into a morning one.
        if (word.isEmpty() || !QStringView(FText).mid(FPos).startsWith(word, Qt::CaseInsensitive))
            return false;
        FPos += word.size();
        return true;
    }
    int Pos() const { return FPos; }
    void SetPos(int pos) { FPos = pos; }

private:
    const QString& FText;
    int FPos = 0;
};

enum class TDateOrder { DMY, MDY, YMD };

// The first D, M or Y in the format decides: "dd/mm/yyyy" gives DMY, "yyyy-mm-dd" YMD.
TDateOrder DateOrder(const QString& shortDateFormat) {
    for (const QChar c : shortDateFormat) {
        const QChar upper = c.toUpper();
        if (upper == 'D')
            return TDateOrder::DMY;
        if (upper == 'M')
            return TDateOrder::MDY;
        if (upper == 'Y')
            return TDateOrder::YMD;
    }
    return TDateOrder::DMY;
}

// Places a year of one or two digits in the hundred years starting at the pivot, the current year
// less the window. If the current year is 2024 and the window 50, the pivot is 1974: 80 becomes
// 1980, while 30 becomes 1930 and then 2030. A window of 0 keeps the current century.
int ExpandYear(int year, int digits, const TFormatSettings& settings) {
    if (digits > 2)
        return year;
    int pivot = QDate::currentDate().year() - settings.TwoDigitYearCenturyWindow;
    year += pivot / 100 * 100;
    if (settings.TwoDigitYearCenturyWindow > 0 && year < pivot)
        year += 100;
    return year;
}

// Needs two or three numbers and stops behind the last, so that a time may follow. On false, date
// may already hold an invalid value.
bool ScanDate(TScanner& s, QDate& date, const TFormatSettings& settings) {
    s.SkipBlanks();
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        n[count] = s.Number(digits[count]);
        // A separator must be followed by a number: "12/03/" is refused.
        if (digits[count] == 0)
            return false;
        ++count;
        if (count == 3 || !s.Char(settings.DateSeparator))
            break;
    }
    if (count < 2)
        return false;
    TDateOrder order = DateOrder(settings.ShortDateFormat);
    // Three or more digits in front can only be a year, so "2024/03/05" is read year first
    // whatever the settings say.
    if (count == 3 && digits[0] > 2)
        order = TDateOrder::YMD;
    int year = 0, month = 0, day = 0, yearDigits = 4;
    if (count == 2) {
        // The current year fills in, so 29/02 without a year is valid only in a leap year.
        year = QDate::currentDate().year();
        if (order == TDateOrder::MDY) {
            month = n[0];
            day = n[1];
        } else if (order == TDateOrder::DMY) {
            day = n[0];
            month = n[1];
        } else {
            month = n[0];
            day = n[1];
        }
    } else {
        switch (order) {
        case TDateOrder::DMY:
            day = n[0], month = n[1], year = n[2], yearDigits = digits[2];
            break;
        case TDateOrder::MDY:
            month = n[0], day = n[1], year = n[2], yearDigits = digits[2];
            break;
        case TDateOrder::YMD:
            year = n[0], month = n[1], day = n[2], yearDigits = digits[0];
            break;
        }
        year = ExpandYear(year, yearDigits, settings);
    }
    date = QDate(year, month, day);
    return date.isValid();
}

bool ScanTime(TScanner& s, QTime& time, const TFormatSettings& settings) {
    s.SkipBlanks();
    int digits = 0;
    int hour = s.Number(digits);
    // An hour alone is not a time; the separator and minutes must follow.
    if (digits == 0 || !s.Char(settings.TimeSeparator))
        return false;
    const int minute = s.Number(digits);
    if (digits == 0)
        return false;
    int second = 0, msec = 0;
    if (s.Char(settings.TimeSeparator)) {
        second = s.Number(digits);
        if (digits == 0)
            return false;
        if (s.Char('.') || s.Char(settings.DecimalSeparator)) {
            msec = s.Number(digits);
            if (digits == 0 || digits > 3)
                return false;
            // Scales the fraction by its digits: ".5" is 500 milliseconds and ".25" is 250.
            for (; digits < 3; ++digits)
                msec *= 10;
        }
    }
    s.SkipBlanks();
    const bool am = s.Word(settings.TimeAMString) || s.Word("AM");
    const bool pm = !am && (s.Word(settings.TimePMString) || s.Word("PM"));
    if (am || pm) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    time = QTime(hour, minute, second, msec);
    // QTime's own check refuses hour 24 or minute 60.
    return time.isValid();
}

bool EndsHere(TScanner& s) {
    s.SkipBlanks();
    return s.AtEnd();
}

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& value, const TFormatSettings& settings) {
    QString out;
    // An empty format counts as "c", and an invalid value is written as DayNumber::Zero().
    AppendFormatted(out, format.isEmpty() ? QString("c") : format,
                    value.isValid() ? value : DayNumber::Zero(), settings, 0);
    return out;
}

QString FormatDateTime(const QString& format, const QDate& value, const TFormatSettings& settings) {
    // An invalid date stays invalid here, so that the overload above replaces it.
    return FormatDateTime(format, value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime(), settings);
}

QString DateToStr(const QDateTime& value, const TFormatSettings& settings) {
    return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString DateToStr(const QDate& value, const TFormatSettings& settings) {
    return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString TimeToStr(const QDateTime& value, const TFormatSettings& settings) {
    return FormatDateTime(settings.LongTimeFormat, value, settings);
}

QString DateTimeToStr(const QDateTime& value, const TFormatSettings& settings) {
    return FormatDateTime("c", value, settings);
}

bool TryStrToDate(const QString& text, QDateTime& value, const TFormatSettings& settings) {
    TScanner s(text);
    QDate date;
    if (!ScanDate(s, date, settings) || !EndsHere(s))
        return false;
    value = QDateTime(date, QTime(0, 0));
    return true;
}

bool TryStrToTime(const QString& text, QDateTime& value, const TFormatSettings& settings) {
    TScanner s(text);
    QTime time;
    if (!ScanTime(s, time, settings) || !EndsHere(s))
        return false;
    // A time read alone is placed on DayNumber::ZeroDate().
    value = QDateTime(DayNumber::ZeroDate(), time);
    return true;
}

bool TryStrToDateTime(const QString& text, QDateTime& value, const TFormatSettings& settings) {
    TScanner s(text);
    QDate date;
    // Starts over with a new scanner: "10:30" gives ScanDate only one number, so the whole text is
    // tried as a time.
    if (!ScanDate(s, date, settings))
        return TryStrToTime(text, value, settings);
    QTime time(0, 0);
    // Text that ends after the date keeps midnight; otherwise a valid time must follow, and
    // nothing after it.
    if (!EndsHere(s) && (!ScanTime(s, time, settings) || !EndsHere(s)))
        return false;
    value = QDateTime(date, time);
    return true;
}

namespace {

// Binds the settings to a Try reader of date text.
auto WithSettings(bool (*tryRead)(const QString&, QDateTime&, const TFormatSettings&),
                  const TFormatSettings& settings) {
    // settings is captured by reference, so the reader must be used while the caller's settings
    // live.
    return [tryRead, &settings](const QString& text, QDateTime& value) {
        return tryRead(text, value, settings);
    };
}

} // namespace

QDateTime StrToDate(const QString& text, const TFormatSettings& settings) {
    return ReadOrRaise<QDateTime>(text, WithSettings(TryStrToDate, settings), "'%1' não é uma data válida");
}

QDateTime StrToDateDef(const QString& text, const QDateTime& defaultValue, const TFormatSettings& settings) {
    return ReadOrDefault(text, WithSettings(TryStrToDate, settings), defaultValue);
}

QDateTime StrToDateTime(const QString& text, const TFormatSettings& settings) {
    // Through TryStrToDateTime a date alone or a time alone is accepted too.
    return ReadOrRaise<QDateTime>(text, WithSettings(TryStrToDateTime, settings),
                                  "'%1' não é uma data e hora válida");
}

QDateTime StrToDateTimeDef(const QString& text, const QDateTime& defaultValue,
                           const TFormatSettings& settings) {
    return ReadOrDefault(text, WithSettings(TryStrToDateTime, settings), defaultValue);
}

QDateTime StrToTime(const QString& text, const TFormatSettings& settings) {
    return ReadOrRaise<QDateTime>(text, WithSettings(TryStrToTime, settings), "'%1' não é um horário válido");
}
