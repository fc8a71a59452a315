/*
 * Compares the number writers and readers with literal texts, mostly in the default Brazilian form
 * of comma decimals and dot grouping. Tables feed FormatFloat a pattern and a value; further tests
 * cover the shortest form, fixed layouts and money. The readers are checked for accepted texts,
 * for refused ones that leave the target alone or yield the fallback, and for the message of the
 * thrown EConvertError.
 */
#include "platform/text/NumberText.h"
#include "platform/sys/Exception.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct TPatternCase {
    const char* format;
    double value;
    const char* expected;
};

} // namespace

// A 0 forces a digit where a # shows one only if needed: 2 under #0.# gives 2, and 0 under a lone
// # gives an empty text. Integer digits beyond the pattern are kept, so 123 under 00 stays 123,
// and a comma in the pattern asks for grouping.
TEST(FormatFloat, FollowsThePatternWithBrazilianSeparators) {
    const TPatternCase cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0", 1234567, "1.234.567"},
        {"#,##0", 999, "999"},
        {"###,##0", 1000, "1.000"},
        {"#,###,##0", 0, "0"},
        {"R$ #,###,##0.00", 1234.5, "R$ 1.234,50"},
        {"R$ #,###,##0.00", 0, "R$ 0,00"},
        {"R$ #,##0.00", 12.5, "R$ 12,50"},
        {"R$ 0.00", 12.5, "R$ 12,50"},
        {"R$ #0.00", 1234.5, "R$ 1234,50"},
        {"######0.00", 3, "3,00"},
        {"0.000", 1.23456, "1,235"},
        {"0.000", -0.0004, "0,000"},
        {"#0.##############", -23.5505, "-23,5505"},
        {"#0.##############", 46, "46"},
        {"#0.#", 0.5, "0,5"},
        {"#0.#", 2, "2"},
        {"00000000", 123, "00000123"},
        {"000", 7, "007"},
        {"00", 123, "123"},
        {"##0", 0, "0"},
        {"##0", 12.5, "13"},
        {"##0", -12.5, "-13"},
        {"#0", 1234, "1234"},
        {"0", 2.5, "3"},
        {"#", 0, ""},
        {"##0.00", 12.5, "12,50"},
        {"0.00 %", 5, "5,00 %"},
        {"##0%", 45.4, "45%"},
        {"#.00", 0.5, ",50"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E-00", 0.00012345, "1,23E-04"},
        {"0.0E+0", 0, "0,0E+0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

// 2.675 is stored as a double slightly below that number, so rounding the binary value would give
// 2,67. The expected 2,68 needs rounding on the decimal digits, with a half going away from zero
// on both sides: -0.5 becomes -1.
TEST(FormatFloat, RoundsTheDecimalTextHalfAwayFromZero) {
    const TPatternCase cases[] = {
        {"0.00", 2.675, "2,68"},     {"0.00", 1.005, "1,01"},   {"0.00", -2.675, "-2,68"},
        {"0.00", 1.115, "1,12"},     {"0.00", 0.125, "0,13"},   {"0", 0.5, "1"},
        {"0", -0.5, "-1"},           {"0.00", 10.125, "10,13"}, {"0.00", 10.124, "10,12"},
        {"#,##0.00", 0.995, "1,00"}, {"0.0", 0.05, "0,1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

// Semicolons split the pattern into positive, negative and zero sections, and a negative section
// writes its own sign or brackets. An empty negative section falls back to the first one with a
// minus. The choice follows the rounded value: 0.001 under two decimals uses the zero text, and
// -0.001 prints as 0,00 without brackets.
TEST(FormatFloat, SectionsForNegativesAndZeroAndQuotedLiterals) {
    const TPatternCase cases[] = {
        {"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
        {"#,##0.00;(#,##0.00)", 1234.5, "1.234,50"},
        {"#,##0.00;(#,##0.00);'zero'", 0, "zero"},
        {"#,##0.00;;'zero'", -3, "-3,00"},
        {"#,##0.00;;\"nada\"", 0, "nada"},
        {"0.00;-0.00;'--'", 0.001, "--"},
        {"0.00;(0.00)", -0.001, "0,00"},
        {"'Total: '#,##0.00' pares'", 1500, "Total: 1.500,00 pares"},
        {"'0.0'0", 5, "0.05"},
        {"", 1.5, "1,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

TEST(FormatFloat, TakesExplicitSettingsAndSpecialValues) {
    const TFormatSettings invariant = TFormatSettings::Invariant();
    EXPECT_EQ(FormatFloat("#0.##############", -46.6333123, invariant), "-46.6333123");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, invariant), "1,234.50");
    EXPECT_EQ(FormatFloat("0.00", NAN), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -INFINITY), "-INF");
    // A value this large leaves the pattern aside and takes exponent form, without the two
    // decimals.
    EXPECT_EQ(FormatFloat("0.00", 1e20), "1E20");
}

TEST(FloatToStr, ShortestTextOfFifteenDigits) {
    EXPECT_EQ(FloatToStr(1234.5), "1234,5");
    EXPECT_EQ(FloatToStr(45), "45");
    EXPECT_EQ(FloatToStr(0), "0");
    EXPECT_EQ(FloatToStr(-3.75), "-3,75");
    // The double sum is 0.30000000000000004, and rounding to fifteen significant digits brings it
    // back to 0,3.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0,3");
    EXPECT_EQ(FloatToStr(1.0 / 3), "0,333333333333333");
    EXPECT_EQ(FloatToStr(0.0001), "0,0001");
    EXPECT_EQ(FloatToStr(0.00001), "1E-5");
    EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
    // Sixteen integer digits no longer fit in fifteen, so the text changes to exponent form; at
    // the small end the change comes between 0.0001 and 0.00001.
    EXPECT_EQ(FloatToStr(1e15), "1E15");
    EXPECT_EQ(FloatToStr(-1.5e20), "-1,5E20");
    EXPECT_EQ(FloatToStr(2.5, TFormatSettings::Invariant()), "2.5");
}

TEST(FloatToStrF, FixedNumberCurrencyAndExponent) {
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2), "1234,57");
    EXPECT_EQ(FloatToStrF(854.5, TFloatFormat::ffFixed, 15, 0), "855");
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffNumber, 15, 2), "1.234,57");
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2), "-R$ 1.234,50");
    // The 4 counts significant digits, so 1.2345 rounds to 1,235, and the 2 gives the exponent its
    // two digits.
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffExponent, 4, 2), "1,235E+03");
}

TEST(Currency, MoneyText) {
    EXPECT_EQ(FormatCurr("R$ #,##0.00", 1234.5), "R$ 1.234,50");
    EXPECT_EQ(FormatCurr("R$ #,##0.00", 0), "R$ 0,00");
    EXPECT_EQ(CurrencyText(1234.5), "R$ 1.234,50");
    EXPECT_EQ(CurrencyText(0), "R$ 0,00");
    EXPECT_EQ(CurrencyText(-7.125), "-R$ 7,13");
    EXPECT_EQ(CurrToStr(1234.5), "1234,5");
    EXPECT_EQ(CurrToStr(1.23456), "1,2346");
    EXPECT_EQ(CurrToStrF(1234.5, TFloatFormat::ffNumber, 2), "1.234,50");
}

TEST(StrToFloat, ReadsWithTheGivenSeparator) {
    EXPECT_DOUBLE_EQ(StrToFloat("1234,5"), 1234.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -0,25 "), -0.25);
    EXPECT_DOUBLE_EQ(StrToFloat("12.50", '.'), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloat("1,5E3"), 1500);
    EXPECT_DOUBLE_EQ(StrToFloat("+7"), 7);
    EXPECT_DOUBLE_EQ(StrToFloat(",5"), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", TFormatSettings::Invariant()), 1.5);
    for (const char* bad : {"abc", "", "1.234,5", "1,5", "1,2,3", "1e", "12a", "-", "1e999"}) {
        // The text 1,5 is good with a comma as separator, so it is read with a dot to make it a
        // bad one.
        const QChar separator = QString(bad) == "1,5" ? QChar('.') : QChar(',');
        double value = 99;
        EXPECT_FALSE(TryStrToFloat(bad, value, separator)) << bad;
        EXPECT_EQ(value, 99) << bad;
        EXPECT_EQ(StrToFloatDef(bad, -1, separator), -1) << bad;
    }
    try {
        StrToFloat("abc");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' não é um valor de ponto flutuante válido");
    }
}

TEST(StrToInt, DecimalAndHexadecimal) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt(" -17"), -17);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x1f"), 31);
    // Hexadecimal may fill all 32 bits, so the top bit makes this int negative, -1644826, while
    // the decimal 2147483648 below is refused as too large.
    EXPECT_EQ(StrToInt("$FFE6E6E6"), int(0xFFE6E6E6u));
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(StrToInt64("9000000000"), 9000000000LL);
    for (const char* bad : {"", "abc", "1.5", "2147483648", "$", "$1FFFFFFFF", "12a"})
        EXPECT_EQ(StrToIntDef(bad, -9), -9) << bad;
    try {
        StrToInt("x1");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x1' não é um valor inteiro válido");
    }
}
