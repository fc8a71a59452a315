/*
 * Pins down how the JSON classes read, convert, look up and write values. Most reading tests share
 * one parsed row, while the others build small trees and compare their written text. Two
 * properties run through them all: names are matched without regard to case, and a conversion
 * either falls back to a default or raises an error of a given class, depending on the getter.
 * Writing is not symmetrical with reading, since doubles are written as quoted text, so a value
 * may change kind on a round trip.
 */
#include "library/fmx/JSON.h"

#include "platform/text/DayNumber.h"
#include "platform/text/FormatSettings.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A parsed row of the kinds server answers hold.
TJSONObject Row() {
    // Text and number forms of the same value sit side by side (N127 and S127) because the getters
    // treat them differently. The bare number 0 and the hexadecimal one are read as integers,
    // other plain numbers such as 42 as doubles. A new entry must not be called NONE, NO NE or
    // ABS: the tests rely on those being absent.
    return TJSONObject(R"({"COD_CL": 42, "N127": 12.7, "S127": "12.7", "S125": "12.5", "S135": "13.5",
        "SM125": "-12.5", "S1250": "12.50", "S15": "1,5", "ABC": "abc", "B": true, "N": null, "ZERO": 0,
        "HEX": 0x10, "STRUE": "TRUE", "SN": "S", "OBJ": {"x": 1}, "ARR": [1, "12.7"],
        "BR": "31/12/2020 14:30", "DOT": "31.12.2020", "ISO": "2020-12-31"})");
}

// Returns the message of an E, or of a class derived from it, raised by the action. An exception
// of another class passes through and fails the test, so the class is checked along with the text.
template <class E> QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "no exception";
}

} // namespace

TEST(JSONObject, GetIntReadsNumbersTruncatedAndTextRoundedHalfToEven) {
    const TJSONObject row = Row();
    // A number is truncated, 12.7 to 12, but text is rounded: "12.7" gives 13, and halves go to
    // the even side, "12.5" to 12 and "13.5" to 14. Absent names, the empty name, null, booleans
    // and unreadable text such as "1,5" give 0 and raise nothing.
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"COD_CL", 42}, {"N127", 12}, {"S127", 13}, {"S125", 12}, {"S135", 14},
                 {"SM125", -12}, {"ZERO", 0},  {"HEX", 16},  {"ABS", 0},   {"B", 0},
                 {"N", 0},       {"ABC", 0},   {"S15", 0},   {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(row.getInt(c.key), c.expected) << c.key;

    const TJSONArray* array = row.getJSONArray("ARR");
    EXPECT_EQ(array->getInt(0), 1);
    // An array truncates text where an object rounds it: "12.7" is 12 here, and 13 through the
    // row's S127. An index past the end gives 0.
    EXPECT_EQ(array->getInt(1), 12);
    EXPECT_EQ(array->getInt(9), 0);

    // Text beyond 32 bits holds at the nearest end, as numbers do.
    const TJSONObject big(R"({"N": 3e9, "S": "3000000000", "M": "-3e9", "A": ["3000000000.7", "-3e9"]})");
    for (const char* key : {"N", "S"})
        EXPECT_EQ(big.getInt(key), 2147483647) << key;
    // Written as a subtraction because 2147483648 doesn't fit an int, so the smallest value can't
    // be a single int literal.
    EXPECT_EQ(big.getInt("M"), -2147483647 - 1);
    EXPECT_EQ(big.getJSONArray("A")->getInt(0), 2147483647);
    EXPECT_EQ(big.getJSONArray("A")->getInt(1), -2147483647 - 1);
}

TEST(JSONObject, GetDoubleAndGetBooleanRaiseTheirOwnErrors) {
    const TJSONObject row = Row();
    EXPECT_EQ(row.getDouble("S1250"), 12.5);
    EXPECT_EQ(row.getDouble("N127"), 12.7);
    // Unlike getInt, getDouble raises on text it can't read, and the class tells the cause: a
    // failed text conversion here, a value of the wrong kind below.
    EXPECT_THROW(row.getDouble("S15"), EConvertError);
    EXPECT_EQ(MessageOf<NumberFormatException>([&] { row.getDouble("B"); }),
              R"(TJSONObject["B"] is not a number.)");
    // The text "TRUE" counts as a boolean, but "S" raises, and so does a missing name, with an
    // error of its own.
    EXPECT_TRUE(row.getBoolean("STRUE"));
    EXPECT_TRUE(row.getBoolean("b"));
    EXPECT_EQ(MessageOf<ClassCastException>([&] { row.getBoolean("SN"); }),
              R"(TJSONObject["SN"] is not a Boolean.)");
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { row.getBoolean("NONE"); }),
              R"(TJSONObject["NONE"] not found.)");
}

TEST(JSONObject, TextOfNumbersAndOptDefaults) {
    const TJSONObject row = Row();
    // getString on a number gives its written JSON form, quotes included: 42 is a double and
    // becomes "42.00" within quotes, while the integer 0 stays bare.
    EXPECT_EQ(row.getString("COD_CL"), "\"42.00\"");
    EXPECT_EQ(row.getString("ZERO"), "0");
    EXPECT_EQ(row.getString("N"), "null");
    EXPECT_EQ(row.getString("OBJ"), R"({"x":"1.00"})");
    EXPECT_EQ(row.getQuoted("ABC"), "'abc'");
    // An apostrophe inside the text is doubled, so the quoted result still ends at its last quote.
    EXPECT_EQ(TJSONObject(R"({"a":"D'Ávila"})").getQuoted("a"), QString::fromUtf8("'D''Ávila'"));

    EXPECT_EQ(row.optString("NONE", "x"), "x");
    EXPECT_EQ(row.optInt("N", 7), 7);
    EXPECT_EQ(row.optInt("N127"), 12);
    // optInt doesn't convert text: S127 gives the default 3, where getInt gives 13. optDouble does
    // read text, and returns its default for "abc" instead of raising.
    EXPECT_EQ(row.optInt("S127", 3), 3);
    EXPECT_EQ(row.optDouble("S1250"), 12.5);
    EXPECT_EQ(row.optDouble("ABC", 2.5), 2.5);
    EXPECT_TRUE(row.optBoolean("SN", true));
    EXPECT_TRUE(row.optBoolean("STRUE"));
    // The entry exists but is an array, so asking for an object gives a null pointer and no error.
    EXPECT_EQ(row.optJSONObject("ARR"), nullptr);
    EXPECT_NE(row.optJSONArray("arr"), nullptr);
    EXPECT_TRUE(row.isNull("N"));
    // A missing name counts as null; a zero does not.
    EXPECT_TRUE(row.isNull("NONE"));
    EXPECT_FALSE(row.isNull("ZERO"));
}

TEST(JSONObject, GetDateTimeReadsBrazilianDatesWhateverTheProcessSettings) {
    const TJSONObject row = Row();
    TFormatSettings& settings = FormatSettings();
    // The settings are shared by the process, so they are copied here and put back before the test
    // ends. The checks in between are EXPECT, not ASSERT, so a failed one still reaches the
    // restoring line.
    const TFormatSettings saved = settings;
    settings.ShortDateFormat = "mm/dd/yyyy";
    settings.DateSeparator = '-';
    EXPECT_EQ(row.getDateTime("DOT"), QDateTime(QDate(2020, 12, 31), QTime(0, 0)));
    EXPECT_EQ(row.getDateTime("BR"), QDateTime(QDate(2020, 12, 31), QTime(14, 30)));
    settings = saved;
    // Text that isn't a day-first date, the ISO form included, gives the zero day. Only a missing
    // name raises.
    EXPECT_EQ(row.getDateTime("ABC"), DayNumber::Zero());
    EXPECT_EQ(row.getDateTime("ISO"), DayNumber::Zero());
    EXPECT_THROW(row.getDateTime("NONE"), NoSuchElementException);
}

TEST(JSONObject, NamesAreFoundIgnoringCaseAndKeepTheirFirstSpellingAndPlace) {
    TJSONObject object;
    object.put("COD_CL", 1).put("NOME_CL", "Loja").put("cod_cl", 2);
    EXPECT_TRUE(object.has("cod_cl"));
    EXPECT_EQ(object.keys(), QStringList({"COD_CL", "NOME_CL"}));
    EXPECT_EQ(object.toString(), R"({"COD_CL":2,"NOME_CL":"Loja"})");
    // Putting an empty value removes the entry, and the name is matched without case here too.
    object.put("Nome_Cl", ZValue());
    EXPECT_EQ(object.keys(), QStringList({"COD_CL"}));
    EXPECT_FALSE(object.has(""));
    // The two messages differ by the full stop: put ends with one, opt doesn't. For remove an
    // empty name is no error and gives back nothing.
    EXPECT_EQ(MessageOf<NullPointerException>([&] { object.put("", 1); }), "Null key.");
    EXPECT_EQ(MessageOf<NullPointerException>([&] { object.opt(""); }), "Null key");
    EXPECT_EQ(object.remove(""), nullptr);
}

TEST(JSONObject, BigObjectsFindNamesThroughTheirIndex) {
    TJSONObject object;
    for (int i = 0; i < 1000; ++i)
        object.put(QString("NOME_%1").arg(i), i);
    EXPECT_EQ(object.getInt("nome_999"), 999);
    object.put("nome_500", -1);
    EXPECT_EQ(object.keys()[500], "NOME_500");
    EXPECT_EQ(object.getInt("Nome_500"), -1);
    // The removed value now belongs to the caller. Each later name moves down one position, so
    // NOME_1 is looked up afterwards to show that the index still agrees with the list.
    ZValue removed = object.remove("NOME_0");
    EXPECT_EQ(static_cast<_Integer*>(removed.get())->intValue(), 0);
    EXPECT_FALSE(object.has("nome_0"));
    EXPECT_EQ(object.getInt("NOME_1"), 1);
    object.put("NOVO", 5);
    EXPECT_EQ(object.keys().last(), "NOVO");
    EXPECT_EQ(object.getInt("novo"), 5);

    QString repeated = "{";
    for (int i = 0; i < 40; ++i)
        repeated += QString("\"K%1\":%1,").arg(i % 20);
    TJSONObject parsed(repeated + "}");
    // Parsing keeps repeated names as separate entries: K0 to K19 twice make 40, unlike put, which
    // replaces. The comma left before the closing brace is accepted.
    EXPECT_EQ(parsed.length(), 40);
    EXPECT_EQ(parsed.getInt("k19"), 19);

    // Letters beyond ASCII, and characters outside the basic plane, are matched in the index as in a scan.
    TJSONObject wide;
    for (int i = 0; i < 20; ++i)
        wide.put(QString("CAMPO_%1").arg(i), i);
    // U+10400 takes two UTF-16 units, so its case can only be matched by treating the pair as one
    // character.
    wide.put(QString::fromUtf8("AÇÃO"), 100).put(QString::fromUtf8("NOME_\U00010400"), 200);
    EXPECT_EQ(wide.getInt(QString::fromUtf8("ação")), 100);
    EXPECT_EQ(wide.getInt(QString::fromUtf8("nome_\U00010400")), 200);
    EXPECT_FALSE(wide.has(QString::fromUtf8("acao")));
}

TEST(JSONObject, LiteralNamesAreFoundAsTheSameTextWouldBe) {
    // A name written as a literal is compared without a copy; it must find exactly what the same
    // name as a QString finds, in a small object (scanned) and in a big one (indexed).
    const struct {
        const char* stored;
        const char* sought;
        bool found;
    } cases[] = {
        {"COD_CLI", "cod_cli", true},          {"COD_CLI", "COD_CL", false},
        {"COD@", "COD`", false},               {"COD_[", "COD_{", false},
        {"Ação", "AÇÃO", true},                {"AÇÃO", "acao", false},
        {"K_\u212A", "k_k", true},             {"VALOR_\u00B5", "valor_\u03BC", true},
        {"NOME_\U00010400", "nome_\U00010428", true}, {"NOME_\U00010400", "NOME_\U00010401", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sought);
        for (const int others : {2, 60}) {
            TJSONObject object;
            for (int i = 0; i < others; ++i)
                object.put(QString("OUTRO_%1").arg(i), i);
            object.put(QString::fromUtf8(c.stored), 7);
            EXPECT_EQ(object.has(QString::fromUtf8(c.sought)), c.found);
            EXPECT_EQ(object.has(c.sought), c.found);
            EXPECT_EQ(object.getInt(c.sought), c.found ? 7 : 0);
            const QByteArray latin1 = QString::fromUtf8(c.sought).toLatin1();
            // toLatin1 loses characters it can't hold. Only a name that survives the round trip is
            // tried as Latin-1, which leaves out the Greek mu and the characters beyond the basic
            // plane.
            if (QString::fromLatin1(latin1) == QString::fromUtf8(c.sought)) {
                EXPECT_EQ(object.has(QLatin1StringView(latin1)), c.found);
            }
        }
    }
    const TJSONObject parsed(R"({"Ação": 1, "VALOR": "2"})");
    EXPECT_EQ(parsed.getInt("AÇÃO"), 1);
    EXPECT_EQ(parsed.getString("valor"), "2");
    // An absent literal name is reported as the same name as a QString is.
    for (const char* absent : {"NADA", "AÇÃO X"}) {
        EXPECT_EQ(MessageOf<NoSuchElementException>([&] { parsed.get(absent); }),
                  MessageOf<NoSuchElementException>([&] { parsed.get(QString::fromUtf8(absent)); }));
    }
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { parsed.getJSONArray("NADA"); }),
              R"(TJSONObject["NADA"] is not a TJSONArray.)");
    // A null Latin-1 view is treated as the empty name.
    EXPECT_EQ(MessageOf<NullPointerException>([&] { parsed.opt(QLatin1StringView()); }), "Null key");
}

TEST(JSONObject, EachRecordAnswersWithItsOwnFirstMatchWhateverTheRecordBeforeIt) {
    // A lookup first tries the position the same name had in the last object; every record must
    // still give what a scan of its own names gives, for a literal, a QString and a buffer whose
    // text changes at the same address.
    const TJSONArray records(QString::fromUtf8(R"([
        {"ID": 1, "NOME": "a", "COR": "x", "KEY": "k1"},
        {"ID": 2, "NOME": "b", "COR": "y", "KEY": "k2"},
        {"nome": "c0", "NOME": "c", "ID": 3, "KEY": "k3"},
        {"ID": 4, "COR": "z"},
        {"ID": 5, "NOMEX": "d", "NOME": "e"},
        {"ID": 6, "NOMF": "f", "NOME": "g", "COR": "w"},
        {"ID": 7, "NOME": "h", "NÓME": "i", "KEY": "k7"},
        {"\u212AEY": "kelvin", "ID": 8, "NOME": "j", "KEY": "k8"},
        {"ID": 9, "NOME": "l", "KEY": "k9"}
    ])"));
    // The reference answer: walks the names in order and takes the first that matches without
    // case. It uses Qt's own comparison, so the result doesn't rest on the remembered position.
    const auto expected = [](const TJSONObject& record, const QString& name) {
        const QStringList keys = record.keys();
        for (const QString& key : keys)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return QString(record.get(key)->toString());
        return QString("ausente");
    };
    const auto found = [](const TJSONObject& record, QAnyStringView name) {
        const TZAbstractObject* value = record.opt(name);
        return value ? value->toString() : QString("ausente");
    };
    // Eight bytes hold the longest text used, four letters and the terminator.
    char buffer[8] = {};
    for (int round = 0; round < 2; ++round) {
        for (int r = 0; r < records.length(); ++r) {
            const TJSONObject& record = *records.getJSONObject(r);
            SCOPED_TRACE(record.toString().toStdString());
            // NOME is at position 1 in the first two records, at 0 as "nome" in the third, missing
            // from the fourth and at 2 in the fifth. A remembered position is therefore often
            // wrong and must be checked before it is used.
            EXPECT_EQ(found(record, "NOME"), expected(record, "NOME"));
            // In the record with ID 8 the first match is the name that starts with the Kelvin
            // sign, so "kelvin" is expected and not "k8".
            EXPECT_EQ(found(record, "key"), expected(record, "key"));
            EXPECT_EQ(found(record, "cor"), expected(record, "cor"));
            const QString name = "Nome";
            EXPECT_EQ(found(record, name), expected(record, name));
            const char* const texts[] = {"NOME", "NOMF", "KEY", "COR"};
            // Rewrites the same address with another name for each record; the second round shifts
            // the choice by one. The first record gets NOME and then NOMF, so a lookup that
            // recognised a name by its address alone would answer wrongly.
            std::strcpy(buffer, texts[(r + round) % 4]);
            EXPECT_EQ(found(record, QUtf8StringView(buffer, qsizetype(std::strlen(buffer)))),
                      expected(record, QString::fromLatin1(buffer)));
            EXPECT_EQ(found(record, QLatin1StringView(buffer, qsizetype(std::strlen(buffer)))),
                      expected(record, QString::fromLatin1(buffer)));
        }
    }
}

TEST(JSONObject, GetterErrorsNameTheEntry) {
    const TJSONObject row = Row();
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { row.getJSONArray("NONE"); }),
              R"(TJSONObject["NONE"] is not a TJSONArray.)");
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { row.getJSONObject("NO NE"); }),
              R"(TJSONObject["NO\u0020NE"] not found.)");
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { row.getJSONObject("ARR"); }),
              R"(TJSONObject["ARR"] is not a TJSONObject.)");

    const TJSONArray* array = row.getJSONArray("ARR");
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { array->get(2); }), "TJSONArray[2] not found.");
    // This message ends with the class of the value found; the one for arrays below does not.
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { array->getJSONObject(1); }),
              "TJSONArray[1] is not a TJSONObject is _String");
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { array->getJSONArray(0); }),
              "TJSONArray[0] is not a TJSONArray.");
    EXPECT_EQ(MessageOf<ClassCastException>([&] { array->getBoolean(0); }), "TJSONArray[0] not a Boolean.");
    EXPECT_EQ(MessageOf<NumberFormatException>([&] { TJSONArray("[{}]").getDouble(0); }),
              "TJSONArray[0] is not a number.");
}

TEST(JSONWriter, QuotesEverythingOutsideTheSafeSetAsUnicodeEscapes) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {{"", R"("")"},
                 {"a b", R"("a\u0020b")"},
                 {"São", R"("S\u00E3o")"},
                 {"l1\n</x> a/b", R"("l1\n\u003C\/x\u003E\u0020a/b")"},
                 {"\"\\\b\t\f\r", R"("\"\\\b\t\f\r")"},
                 {"!$'()*-.@_09AZaz", R"("!$'()*-.@_09AZaz")"},
                 {":,;\x7f\x01€", R"("\u003A\u002C\u003B\u007F\u0001\u20AC")"}};
    for (const auto& c : cases)
        EXPECT_EQ(TJSONObject::quote(QString::fromUtf8(c.text)), c.written) << c.text;
}

TEST(JSONWriter, DoublesAreQuotedWithTwoDecimalsWhateverTheProcessSettings) {
    // The nearest doubles to 2.675 and 1.005 lie just below them, yet they are written 2.68 and
    // 1.01, so rounding follows the decimal value. A small negative that rounds to zero loses its
    // sign.
    const struct {
        double value;
        const char* written;
    } cases[] = {{3, "\"3.00\""},     {-1234.567, "\"-1234.57\""}, {2.675, "\"2.68\""},
                 {1.005, "\"1.01\""}, {-0.001, "\"0.00\""},        {1234567.891, "\"1234567.89\""},
                 {0.5, "\"0.50\""}};
    for (const auto& c : cases)
        EXPECT_EQ(_Double(c.value).toString(), c.written) << c.value;
    TJSONArray numbers;
    numbers.put(1.5).put(7).put(0).put(true).put("x").put(ZValue(TJSONObject::Null()));
    EXPECT_EQ(numbers.toString(), R"(["1.50",7,0,true,"x",null])");
    EXPECT_EQ(numbers.join(";"), R"("1.50";7;0;true;"x";null)");
}

TEST(JSONWriter, ReadingBackTurnsDoublesIntoText) {
    TJSONObject object;
    object.put("I", 7).put("D", 2.5).put("Z", 0).put("T", "x");
    const ZValue copy = object.Clone();
    const TJSONObject& clone = static_cast<const TJSONObject&>(*copy);
    // Clone goes through the written text. The integer 7 is written bare and read back as a
    // double, 2.5 is written as "2.50" and comes back as text, and 0 stays an integer.
    EXPECT_EQ(clone.get("I")->kind(), ZKind::Double);
    EXPECT_EQ(clone.getDouble("I"), 7);
    EXPECT_EQ(clone.get("D")->kind(), ZKind::String);
    EXPECT_EQ(clone.getString("D"), "2.50");
    EXPECT_EQ(clone.get("Z")->kind(), ZKind::Integer);
    EXPECT_EQ(clone.getString("T"), "x");
}

TEST(JSONWriter, IndentedForm) {
    // The numbers are zeros because a parsed 1 would be a double and be written "1.00". An object
    // or array with a single entry stays on one line, as {"c": true} does; larger ones are broken
    // up.
    const TJSONObject object(R"({"a":0,"b":[0,{"c":true}],"d":{},"e":[],"f":[0]})");
    EXPECT_EQ(object.toString(2), "{\n"
                                  "  \"a\": 0,\n"
                                  "  \"b\": [\n"
                                  "    0,\n"
                                  "    {\"c\": true}\n"
                                  "  ],\n"
                                  "  \"d\": {},\n"
                                  "  \"e\": [],\n"
                                  "  \"f\": [0]\n"
                                  "}");
    // With a step of 4 and a base of 1, entries are indented 1 + 4 = 5 spaces and the closing
    // bracket 1.
    EXPECT_EQ(TJSONObject::valueToString(object.get("b"), 4, 1), "[\n     0,\n     {\"c\": true}\n ]");
    EXPECT_EQ(TJSONObject::valueToString(nullptr), "null");
}

TEST(JSONObject, SharedConstantsOutliveEveryTree) {
    {
        TJSONObject object(R"({"a":true,"b":false,"c":null})");
        // Parsed true, false and null refer to shared constants. They are replaced, removed,
        // cleaned and finally dropped with their trees here, and none of that may free them; the
        // checks after the block use them again.
        object.put("a", 1).put("b", ZValue()).put("c", true);
        object.clean();
        TJSONArray array("[true,null]");
        array.put(0, false);
    }
    EXPECT_TRUE(CONST_TRUE.boolValue());
    EXPECT_FALSE(CONST_FALSE.boolValue());
    EXPECT_EQ(TJSONObject(R"({"a":true})").toString(), R"({"a":true})");
    EXPECT_TRUE(CNULL.equals(nullptr));
}

TEST(JSONArray, PutAtAnIndexFillsWithEmptyEntries) {
    TJSONArray array;
    // Putting at index 3 of an empty array fills 0 to 2 with null entries, so the length becomes
    // 4.
    array.put(3, "v");
    EXPECT_EQ(array.length(), 4);
    EXPECT_TRUE(array.isNull(0));
    EXPECT_EQ(array.toString(), R"([null,null,null,"v"])");
    array.put(1, 5);
    EXPECT_EQ(array.getInt(1), 5);
    EXPECT_EQ(MessageOf<NoSuchElementException>([&] { array.put(-1, 1); }), "TJSONArray[-1] not found.");
    // An empty value is refused at an index but accepted when appended, where it adds an entry:
    // the length goes from 4 to 5.
    EXPECT_THROW(array.put(0, ZValue()), NullPointerException);
    array.put(ZValue());
    EXPECT_EQ(array.length(), 5);
}

TEST(JSONObject, CopyingOperations) {
    TJSONObject source(R"({"A":"x","B":0,"C":[0]})");
    // The copy takes the order and the spelling of the list of names, not those of the source, and
    // skips names the source lacks.
    TJSONObject picked(source, {"b", "NONE", "a"});
    EXPECT_EQ(picked.toString(), R"({"b":0,"a":"x"})");

    TJSONObject target;
    // The array in C can't be copied by assignTo; once it is removed, the same call succeeds.
    EXPECT_THROW(source.assignTo(target), NotImplmentedFeature);
    source.remove("C");
    source.assignTo(target);
    EXPECT_EQ(target.toString(), R"({"A":"x","B":0})");

    // The first accumulate turns the single "x" into an array with "y", and the second appends to
    // that array. Under a new name, as with N below, the value is stored alone.
    target.accumulate("A", ZValue(new _String("y"))).accumulate("A", ZValue(new _String("z")));
    target.accumulate("N", ZValue(new _Integer(1)));
    EXPECT_EQ(target.toString(), R"({"A":["x","y","z"],"B":0,"N":1})");
    EXPECT_EQ(target.names()->toString(), R"(["A","B","N"])");
    // An object without entries gives a null pointer, not an empty array, so callers must test for
    // it.
    EXPECT_EQ(TJSONObject().names(), nullptr);
}

TEST(JSONValues, ConversionsAndComparisons) {
    EXPECT_EQ(_Integer::parseInt("-12", 10), -12);
    EXPECT_EQ(_Integer::parseInt("1f", 16), 31);
    EXPECT_EQ(_Integer::parseInt("0", 8), 0);
    // In base 8 only "0" is read and "7" raises, while in base 2 "7" gives 0 without an error.
    EXPECT_THROW(_Integer::parseInt("7", 8), NotImplmentedFeature);
    EXPECT_EQ(_Integer::parseInt("7", 2), 0);
    EXPECT_THROW(_Integer::parseInt("1.5", 10), EConvertError);
    EXPECT_EQ(_Integer::toHexString(10), "0A");
    // Integers made from text or from doubles drop the fraction towards zero, -12.9 to -12, and
    // hold at 2147483647 when the value is too large.
    EXPECT_EQ(_Integer("-12.9").intValue(), -12);
    EXPECT_EQ(_Integer("1e12").intValue(), 2147483647);
    EXPECT_EQ(_Double(-12.9).intValue(), -12);
    EXPECT_EQ(_Double(1e12).intValue(), 2147483647);
    EXPECT_THROW(_Double("1,5"), EConvertError);
    // Nine digits exceed 32 bits and only the low ones are kept: 0xFFFFFFF1, which is -15 as a
    // signed int. Both the $ and 0x prefixes are accepted.
    EXPECT_EQ(HexToInt("$FFFFFFFF1"), -15);
    EXPECT_EQ(HexToInt("0x1f"), 31);
    EXPECT_THROW(HexToInt("1G"), EConvertError);

    _String text("Ação");
    _String same("Ação");
    // A separate object with the same text: equals compares the content, and values of different
    // classes are never equal below.
    EXPECT_TRUE(text.equals(&same));
    EXPECT_FALSE(text.equals(nullptr));
    EXPECT_TRUE(text.equalsIgnoreCase(QString::fromUtf8("AÇÃO")));
    EXPECT_FALSE(_Integer(1).equals(&same));
    EXPECT_TRUE(CNULL.equals(&CNULL));
    EXPECT_THROW(CNULL.Clone(), NotImplmentedFeature);
    EXPECT_THROW(TJSONArray().Clone(), NotImplmentedFeature);
    // Cloning the constant gives back its own address, so the ZValue that holds it must not free
    // it.
    EXPECT_EQ(CONST_TRUE.Clone().get(), &CONST_TRUE);
}
