/*
 * Turns fixed moments into text and text back into moments, with the default day-first,
 * slash-separated settings and with other separators and orders. A reader refuses bad text in one
 * of three ways: StrToDate throws EConvertError, TryStrToDate returns false and StrToDateDef gives
 * back a fallback. The final test joins both directions by reading what was just formatted.
 */
#include "platform/text/DateText.h"
#include "platform/sys/Exception.h"
#include "platform/text/DayNumber.h"

#include <gtest/gtest.h>

namespace {

// Day 5 and month 3 differ, so a swapped order shows, and the 45 milliseconds show that zzz pads
// to three digits.
const QDateTime Moment(QDate(2024, 3, 5), QTime(14, 7, 9, 45));

TFormatSettings DottedSettings() {
    TFormatSettings settings;
    settings.DateSeparator = '.';
    settings.ShortDateFormat = "dd.MM.yyyy";
    return settings;
}

} // namespace

// The letters mm mean minutes straight after an hour and the month elsewhere, whatever their case:
// hh:MM gives 07 and dd.mm gives 03. The letters nn stand for minutes, and quoted text is copied
// as it is.
TEST(FormatDateTime, DelphiPatterns) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"yyyy-mm-dd hh:MM:ss", "2024-03-05 14:07:09"},
        {"dd.MM.yyyy HH:mm:ss", "05.03.2024 14:07:09"},
        {"dd.mm.yyyy", "05.03.2024"},
        {"yyyy-MM-dd", "2024-03-05"},
        {"hh:nn", "14:07"},
        {"hh:mm", "14:07"},
        {"d/m/yy", "5/3/24"},
        {"dddd, d 'de' mmmm", "terça-feira, 5 de março"},
        {"ddd mmm", "ter mar"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"h:nn am/pm", "2:07 pm"},
        {"c", "05/03/2024 14:07:09"},
        {"\"Data: \"dd/mm/yyyy", "Data: 05/03/2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, Moment), QString::fromUtf8(c.expected)) << c.format;
}

TEST(FormatDateTime, DayZeroAndSettings) {
    EXPECT_EQ(DateToStr(DayNumber::ToDateTime(0)), "30/12/1899");
    // An invalid QDateTime prints as day zero.
    EXPECT_EQ(DateToStr(QDateTime()), "30/12/1899");
    EXPECT_EQ(DateToStr(QDate(2024, 12, 31)), "31/12/2024");
    // A time of midnight is left out of the text.
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), "31/12/2024");
    EXPECT_EQ(DateTimeToStr(Moment), "05/03/2024 14:07:09");
    EXPECT_EQ(TimeToStr(Moment), "14:07:09");
    EXPECT_EQ(DateToStr(Moment, DottedSettings()), "05.03.2024");
    // The slash in a pattern stands for the separator of the settings, so it comes out as a dot
    // here.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", Moment, DottedSettings()), "05.03.2024");
}

TEST(StrToDate, ReadsInTheOrderOfTheSettings) {
    EXPECT_EQ(StrToDate("31/12/2024"), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    EXPECT_EQ(StrToDate(" 1/2/2024 ").date(), QDate(2024, 2, 1));
    // Four digits in front are taken as the year even though the settings put the day first.
    EXPECT_EQ(StrToDate("2024/02/01").date(), QDate(2024, 2, 1));
    EXPECT_EQ(StrToDate("05.03.2024", DottedSettings()).date(), QDate(2024, 3, 5));
    EXPECT_EQ(StrToDate("05/03").date(), QDate(QDate::currentDate().year(), 3, 5));
    // Two-digit years land within fifty years of this one.
    const int thisYear = QDate::currentDate().year();
    EXPECT_EQ(StrToDate("01/01/" + QString::number(thisYear % 100).rightJustified(2, '0')).date().year(),
              thisYear);
    EXPECT_LE(std::abs(StrToDate("01/01/99").date().year() - thisYear), 50);

    TFormatSettings iso;
    iso.DateSeparator = '-';
    iso.ShortDateFormat = "yyyy-mm-dd";
    EXPECT_EQ(StrToDate("2024-03-05", iso).date(), QDate(2024, 3, 5));

    // The target starts as Moment, so the second check proves that a refused text leaves it
    // untouched. 05.03.2024 is refused for its dots, as the default separator is a slash.
    for (const char* bad : {"", "abc", "31/02/2024", "05.03.2024", "5/3/2024 x", "32/01/2024", "1/2/3/4"}) {
        QDateTime value = Moment;
        EXPECT_FALSE(TryStrToDate(bad, value)) << bad;
        EXPECT_EQ(value, Moment) << bad;
    }
    EXPECT_EQ(StrToDateDef("abc", DayNumber::Zero()), DayNumber::Zero());
    try {
        StrToDate("99/99/2024");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'99/99/2024' não é uma data válida");
    }
}

TEST(StrToDateTime, DateWithOptionalTime) {
    EXPECT_EQ(StrToDateTime("05/03/2024 14:07:09"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(StrToDateTime("05/03/2024 14:07"), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(StrToDateTime("05/03/2024"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(StrToDateTime("05/03/2024 2:07 PM"), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(StrToDateTime("05/03/2024 14:07:09.5"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500)));
    EXPECT_EQ(StrToDateTime("05.03.2024 14:07:09", DottedSettings()),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(StrToDateTime("14:07"), QDateTime(DayNumber::ZeroDate(), QTime(14, 7)));
    EXPECT_EQ(StrToTime("08:30:00"), QDateTime(DayNumber::ZeroDate(), QTime(8, 30)));
    QDateTime value;
    for (const char* bad : {"05/03/2024 25:00", "05/03/2024 14", "05/03/2024 14:61", "05/03/2024 10:00 xyz"})
        EXPECT_FALSE(TryStrToDateTime(bad, value)) << bad;
    EXPECT_THROW(StrToDateTime("amanhã"), EConvertError);
}

TEST(FormatAndRead, RoundTrip) {
    for (const QDateTime& value :
         {Moment, DayNumber::Zero(), QDateTime(QDate(2099, 1, 31), QTime(23, 59, 59))}) {
        const QDateTime back = StrToDateTime(FormatDateTime("dd/mm/yyyy hh:nn:ss", value));
        // The pattern writes no fraction of a second, so the expected value drops its own: Moment
        // comes back as 14:07:09.000, without the 45 ms.
        EXPECT_EQ(back, value.addMSecs(-value.time().msec()));
    }
}
