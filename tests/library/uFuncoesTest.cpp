/*
 * Pins the results of small helpers for text, hashing, hex, money, rounding, dates, document
 * numbers, URL parameters and SQL text. Values go in and exact results are compared, so the
 * expectations spell out the edge cases a change must preserve. The tests share no state and do
 * not depend on their order. Malformed hex is reported by throwing EConvertError, while a
 * malformed document number simply gives false.
 */
#include "library/uFuncoes.h"

#include "platform/sys/Exception.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(uFuncoes, StringToBooleanIsTrueOnlyForCapitalS) {
    EXPECT_TRUE(StringToBoolean("S"));
    // The comparison is exact: lower case, a longer word, empty text and a leading space all count
    // as false.
    for (const char* text : {"s", "Sim", "N", "", " S"})
        EXPECT_FALSE(StringToBoolean(text)) << text;
}

TEST(uFuncoes, MD5OfTheTextAsSevenBitAscii) {
    EXPECT_EQ(MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    // A letter outside 7-bit ASCII counts as "?".
    EXPECT_EQ(MD5(QString::fromUtf8("sen\u00e7a")), MD5("sen?a"));
    // The accented letter is not reduced to its base letter before hashing.
    EXPECT_NE(MD5(QString::fromUtf8("sen\u00e7a")), MD5("senca"));
}

TEST(uFuncoes, HexadecimalConversions) {
    // Five digits give two bytes: the odd digit at the end is dropped, and both letter cases are
    // read.
    EXPECT_EQ(HexToBytes("0aFf1"), QByteArray("\x0a\xff", 2));
    EXPECT_EQ(HexToBytes(""), QByteArray());
    // A lenient number parser could accept a sign, a space or a 0x prefix, so both characters of a
    // pair must be hex digits.
    for (const char* bad : {"0g", "+1", " 1", "0x"})
        EXPECT_THROW(HexToBytes(bad), EConvertError) << bad;

    const auto stream = HexToStream("00417f");
    // The stream comes back rewound; otherwise StreamToHex would start at its end and return
    // nothing.
    EXPECT_EQ(stream->pos(), 0);
    EXPECT_EQ(StreamToHex(*stream), "00417F");

    QBuffer partly;
    partly.setData(QByteArray("\x01\x02\x03", 3));
    partly.open(QIODevice::ReadOnly);
    // Reading starts at the current position, so the byte 01 is left out.
    partly.seek(1);
    EXPECT_EQ(StreamToHex(partly), "0203");

    // One byte is written per character, the low one of its code: U+0141 becomes 41, the same as
    // A.
    EXPECT_EQ(StringToHex(QString::fromUtf8("A\u00e7\u0141")), "41E741");
}

TEST(uFuncoes, MoedaUsesBrazilianSeparators) {
    EXPECT_EQ(Moeda(0), "R$ 0,00");
    EXPECT_EQ(Moeda(1234.5), "R$ 1.234,50");
    EXPECT_EQ(Moeda(1234567.891), "R$ 1.234.567,89");
    // Half a cent goes up to a whole one.
    EXPECT_EQ(Moeda(0.005), "R$ 0,01");
}

TEST(uFuncoes, RoundHalfUpRoundsTheDecimalValue) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // With one or more digits a half moves away from zero: 2.675 gives 2.68 although its binary
    // value lies just below the half. With zero or fewer digits the result is the ceiling, so 2.01
    // gives 3 and -2.5 gives -2. The 1e20 row exceeds a 64-bit integer, so the calculation cannot
    // pass through one.
    const Case cases[] = {
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {0.125, 2, 0.13},
        {0.124999, 2, 0.12},
        {-2.35, 1, -2.4},
        {-2.31, 1, -2.3},
        {-1.005, 2, -1.01},
        {300000.12345, 4, 300000.1235},
        {12345678901.235, 2, 12345678901.24},
        {7, 0, 7},
        {7.000001, 0, 8},
        {2.01, 0, 3},
        {-2.5, 0, -2},
        {2.01, -1, 3},
        {21 / 0.7, 0, 30}, // 30.000000000000004 reads as 30
        {-21 / 0.7, 0, -30},
        {1e20, 0, 1e20},
        {0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfUp(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    // The row count of n tiles in c columns.
    EXPECT_EQ(RoundHalfUp(7 / 3.0, 0), 3);
}

TEST(uFuncoes, CalcularDescontoComposto) {
    // The second rate applies to what the first leaves: 10 + 5% of 90 = 14.5, not 15.
    EXPECT_DOUBLE_EQ(CalcularDescontoComposto(10, 5), 14.5);
    EXPECT_DOUBLE_EQ(CalcularDescontoComposto(12.5, 3), 15.13); // 262.5 rounds away from zero
    EXPECT_DOUBLE_EQ(CalcularDescontoComposto(0, 0), 0);
    EXPECT_DOUBLE_EQ(CalcularDescontoComposto(0, 7), 7);
    EXPECT_DOUBLE_EQ(CalcularDescontoComposto(20, 0), 20);
}

TEST(uFuncoes, DiferencaDiasCountsWholeDaysWithoutSign) {
    const QDateTime a(QDate(2024, 3, 1), QTime(12, 0));
    // One minute short of 48 hours still counts as one day.
    EXPECT_EQ(DiferencaDias(a, QDateTime(QDate(2024, 3, 3), QTime(11, 59))), 1);
    EXPECT_EQ(DiferencaDias(a, QDateTime(QDate(2024, 3, 3), QTime(12, 0))), 2);
    EXPECT_EQ(DiferencaDias(QDateTime(QDate(2024, 3, 3), QTime(12, 0)), a), 2);
    EXPECT_EQ(DiferencaDias(a, a), 0);
    EXPECT_EQ(DiferencaDias(QDateTime(QDate(2023, 12, 31), QTime()), QDateTime(QDate(2024, 12, 31), QTime())),
              366);
}

TEST(uFuncoes, ValidaCNPJChecksCpfAndCnpjDigits) {
    // For 52998224725, the first nine digits weighted 10 down to 2 add up to 295, and 2950 mod 11
    // is 2. With that digit included and weights 11 down to 2 the sum is 347, and 3470 mod 11 is
    // 5.
    const char* valid[] = {"52998224725",    "11144477735",    "00000000191",
                           "12345678909", // first remainder 10: check digits 0 and 9
                           "11222333000181", "60701190000104", "33000167000101", "11444777000161"};
    for (const char* document : valid)
        EXPECT_TRUE(ValidaCNPJ(document)) << document;

    // The wrong-digit rows alter one check digit at a time, so a test of just the first or just
    // the second would let one through.
    const char* invalid[] = {
        "52998224724",    "52998224735",        "11222333000182",  "11222333000191", // wrong digits
        "529.982.247-25", "11.222.333/0001-81", "5299822472a",     " 52998224725",   // masked, not digits
        "5299822472",     "529982247",          "52998",           "",               // too short
        "529982247250",   "1122233300018",      "112223330001810",                   // between or longer
    };
    for (const char* document : invalid)
        EXPECT_FALSE(ValidaCNPJ(document)) << document;
}

TEST(uFuncoes, RemoveAcentos) {
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("Ação é Útil")), "Acao e Util");
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("Pêssego à mão")), "Pessego a mao");
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ")),
              "aaeouaoaeioucuAAEOUAOAEIOUCU");
    // Letters outside the list above come back unchanged.
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("è ñ ö")), QString::fromUtf8("è ñ ö"));
}

TEST(uFuncoes, ParamsToStringEncodesEachNameAndValue) {
    EXPECT_EQ(ParamsToString({}), "");
    EXPECT_EQ(ParamsToString({"a=1", "b=2"}), "?a=1&b=2");
    // The first equals sign separates name from value; later ones belong to the value and are
    // encoded. A name without a value still gets its equals sign.
    EXPECT_EQ(ParamsToString({"id=a&size=9", "nome=x=y+z #w", "flag"}),
              "?id=a%26size%3D9&nome=x%3Dy%2Bz%20%23w&flag=");
    EXPECT_EQ(ParamsToString({QString::fromUtf8("cidade=São Paulo")}), "?cidade=S%C3%A3o%20Paulo");
}

TEST(uFuncoes, StrFieldQuotesForSql) {
    // Doubling the apostrophe keeps it inside the SQL literal instead of ending it.
    EXPECT_EQ(StrField("D'Ávila"), "'D''Ávila'");
    EXPECT_EQ(StrField(""), "''");
}
