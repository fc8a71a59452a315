/*
 * Checks a lenient JSON reader and its writer from outside: TJSONObject and TJSONArray are built
 * from text, then compared by what they hold, write back or throw. JSONTokener itself is driven
 * directly in one test, which fixes how positions are counted. Positions start at 1 and name the
 * character to be read next, so an error raised after reading character 6 reports 7. Expected
 * outputs rely on the writer's habit of turning a number such as 2 into the quoted text "2.00".
 */
#include "library/fmx/JSONTokener.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString Written(const QString& text) {
    // Parses the text and writes it again, so two spellings count as equal when their written
    // forms agree. The number 2 and the string "2.00" therefore can't be told apart by this
    // helper.
    return TJSONObject(text).toString();
}

// The full text of a syntax error at a position of the text.
QString SyntaxError(const QString& message, int position, const QString& text) {
    // Positions count from 1 and mid() from 0, so position - 1 is the index of the character about
    // to be read. When the position lies past the end, as 9 does for a text of seven characters,
    // mid() gives an empty string and the excerpt stays blank.
    return message + " at character " + QString::number(position) + " of " + text +
           " próximo a : " + text.mid(position - 1, 10) +
           "\n\r erro no caracter : " + QString::number(position);
}

} // namespace

TEST(JSONTokener, TheMissingColonErrorNamesPositionTextAndWhatFollows) {
    try {
        // The 1 is character 6 and is read where the colon should be, which leaves position 7 and
        // the closing brace as the excerpt.
        TJSONObject object("{\"a\" 1}");
        FAIL() << "parsed";
    } catch (const ParseException& e) {
        // Spelled out in full instead of built with SyntaxError(), so this also pins the format
        // which that helper assumes for the table below.
        EXPECT_EQ(e.Message(), QString::fromUtf8("Expected a \":\" after a key at character 7 of {\"a\" 1} "
                                                 "próximo a : }\n\r erro no caracter : 7"));
    }
}

TEST(JSONTokener, EverySyntaxErrorHasItsMessageAndPosition) {
    struct Case {
        const char* text;
        bool array;
        const char* message;
        int position;
    };
    const Case cases[] = {
        {"", false, "A TJSONObject must begin with \"{\"", 2},
        {"[1]", false, "A TJSONObject must begin with \"{\"", 2},
        {"", true, "A TJSONArray must start with \"[\"", 2},
        {"{}", true, "A TJSONArray must start with \"[\"", 2},
        {"{", false, "A TJSONObject must end with \"}\"", 3},
        {"{\"a\":1,", false, "A TJSONObject must end with \"}\"", 9},
        {"{\"a\":1", false, "Expected a \",\" or \"}\"", 8},
        {"{\"a\":1 \"b\":2}", false, "Expected a \",\" or \"}\"", 9},
        {"{%}", false, "Expected a \":\" after a key", 4},
        {"[1:2]", true, "Expected a \",\" or \"]\"", 4},
        {"[1,2", true, "Expected a \",\" or \"]\"", 6},
        {"{\"a\":}", false, "Missing value.", 6},
        {"{\"a\":\"x", false, "Unterminated string", 9},
        {"[\"a\nb\"]", true, "Unterminated string", 5},
        {"{/* x", false, "Unclosed comment.", 7},
        {"[\"\\u12\"]", true, "Substring bounds error", 5},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        try {
            if (c.array)
                TJSONArray array(text);
            else
                TJSONObject object(text);
            // ADD_FAILURE records the failure and lets the loop go on with the remaining cases,
            // where FAIL would leave the test.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const ParseException& e) {
            EXPECT_EQ(e.Message(), SyntaxError(c.message, c.position, text)) << c.text;
        }
    }
}

TEST(JSONTokener, ABadUnicodeEscapeIsAConversionError) {
    EXPECT_THROW(TJSONArray("[\"\\u00G1\"]"), EConvertError);
}

TEST(JSONTokener, LenientFormsReadLikeStandardJSON) {
    // b is a string here because the number 2 in the lenient texts is written back as "2.00" in
    // quotes.
    const QString standard = Written(R"({"a":"x","b":"2.00","c":true})");
    // Single quotes, bare names, = and => for the colon, ; for the comma and a trailing comma are
    // all accepted in one text.
    EXPECT_EQ(Written("{'a':'x'; b=2, c=>TRUE,}"), standard);
    EXPECT_EQ(Written("# first\n{ // names\n a /* one */ : 'x',\n b : 2 ; c : true }\n# after"), standard);
    // Reading stops at the brace that closes the first object; what follows isn't parsed, so even
    // an unfinished object there raises no error.
    EXPECT_EQ(Written("{\"a\":\"x\",\"b\":2,\"c\":true} {\"ignored\":1"), standard);
    EXPECT_EQ(TJSONObject("{}").length(), 0);
    EXPECT_EQ(TJSONArray("[]").length(), 0);
    EXPECT_EQ(TJSONArray(" [ /* empty */ ] trailing").length(), 0);
}

TEST(JSONTokener, EmptyArrayEntriesAreKeptAndWrittenAsNull) {
    // A comma closes an entry even when nothing stands before it, while a bracket straight after a
    // comma adds none: [,] has one entry and [1,2,] two. opt() gives a null pointer for such a
    // gap, unlike the word null, which gives &CNULL.
    TJSONArray gaps("[1,,2]");
    ASSERT_EQ(gaps.length(), 3);
    EXPECT_EQ(gaps.opt(1), nullptr);
    EXPECT_EQ(gaps.toString(), R"(["1.00",null,"2.00"])");
    EXPECT_EQ(TJSONArray("[,]").length(), 1);
    EXPECT_EQ(TJSONArray("[1,2,]").length(), 2);
}

TEST(JSONTokener, BareWordsBecomeSharedConstantsNumbersOrText) {
    TJSONArray values("[true, TRUE, Null, False, 0, 0x1F, 0X1f, 5, -12, 1e3, .5, +5, 007, 0.25, 12abc, "
                      "rua das flores, 0xZZ, -]");
    // Addresses are compared, not values: true and TRUE must lead to the very same constant.
    EXPECT_EQ(values.opt(0), &CONST_TRUE);
    EXPECT_EQ(values.opt(1), &CONST_TRUE);
    EXPECT_EQ(values.opt(2), &CNULL);
    EXPECT_EQ(values.opt(3), &CONST_FALSE);
    // The spelling decides the kind: the bare 0 and the hex forms are Integer, the others here
    // Double, even whole numbers such as 5 and 007. 0x1F is 16 + 15 = 31.
    const struct {
        int index;
        ZKind kind;
        double number;
    } numbers[] = {{4, ZKind::Integer, 0},   {5, ZKind::Integer, 31}, {6, ZKind::Integer, 31},
                   {7, ZKind::Double, 5},    {8, ZKind::Double, -12}, {9, ZKind::Double, 1000},
                   {10, ZKind::Double, 0.5}, {11, ZKind::Double, 5},  {12, ZKind::Double, 7},
                   {13, ZKind::Double, 0.25}};
    for (const auto& n : numbers) {
        EXPECT_EQ(values.opt(n.index)->kind(), n.kind) << n.index;
        EXPECT_EQ(values.getDouble(n.index), n.number) << n.index;
    }
    // A word that doesn't convert as a whole stays text, so 12abc isn't cut to 12. Spaces inside a
    // word are kept.
    for (int i : {14, 15, 16, 17})
        EXPECT_EQ(values.opt(i)->kind(), ZKind::String) << i;
    EXPECT_EQ(values.getString(14), "12abc");
    EXPECT_EQ(values.getString(15), "rua das flores");
    EXPECT_EQ(values.getString(16), "0xZZ");
}

TEST(JSONTokener, StringEscapesAndRawTabs) {
    // The raw string passes its backslashes on to the reader. An escape without a meaning of its
    // own, \q, yields the bare letter. The gap in the third string is a real tab, which is
    // accepted, whereas a real line break ends a string with an error.
    TJSONArray strings(R"(["S\u00E3o \/ \' \" \\ \b\t\n\f\r \q", 'd"a', "a	b"])");
    EXPECT_EQ(strings.getString(0), QString::fromUtf8("São / ' \" \\ \b\t\n\f\r q"));
    EXPECT_EQ(strings.getString(1), "d\"a");
    EXPECT_EQ(strings.getString(2), "a\tb");
}

TEST(JSONTokener, NamesTakeTheTextOfWhateverValueStandsThere) {
    // A name is read like a value and then turned into text. 5 becomes a number whose text is
    // "5.00", so the quotes are part of that key.
    TJSONObject object("{5: 'a', true: 'b', \"x y\": 'c'}");
    EXPECT_EQ(object.keys(), QStringList({"\"5.00\"", "true", "x y"}));
}

TEST(JSONTokener, RepeatedNamesKeepBothEntriesAndLookupsFindTheFirst) {
    // Lookups ignore case, yet A and a remain two entries, in their order and with their own
    // spelling.
    TJSONObject object(R"({"A":1,"a":2})");
    EXPECT_EQ(object.length(), 2);
    EXPECT_EQ(object.getInt("A"), 1);
    EXPECT_EQ(object.toString(), R"({"A":"1.00","a":"2.00"})");
}

TEST(JSONTokener, SiblingObjectsReadTheirOwnNames) {
    // Objects of one array tend to repeat their names, which the reader takes as a guess; each
    // object must still get exactly the names it has, found again by lookups.
    const struct {
        const char* text;
        const char* names; // of each object, "|" between objects
    } cases[] = {
        {R"([{"AB":1},{"ABC":2},{"A":3},{"AB":4}])", "AB|ABC|A|AB"},
        {R"([{'a"b':1},{"a":2},{"a\"b":3}])", "a\"b|a|a\"b"},
        {R"([{"q\"r":1},{"q":2,"q\"r":3}])", "q\"r|q,q\"r"},
        {R"([{"Cod":1},{"COD":2},{Cod:3},{"Cod":4}])", "Cod|COD|Cod|Cod"},
        {R"([{"x\u0041":1},{"xA":2},{"xB":3}])", "xA|xA|xB"},
        {R"([{"A":{"B":1}},{"A":{"C":2}},{"B":{"B":3}}])", "A|A|B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TJSONArray array(QString::fromUtf8(c.text));
        QStringList names;
        for (int i = 0; i < array.length(); ++i) {
            const TJSONObject* object = array.getJSONObject(i);
            names << object->keys().join(',');
            // A name that looks right in keys() could still be missed by a lookup, so has() is
            // asked as well.
            for (const QString& name : object->keys())
                EXPECT_TRUE(object->has(name));
        }
        EXPECT_EQ(names.join('|'), QString::fromUtf8(c.names));
    }
    // A guess holding the other quote must not make a broken name whole.
    EXPECT_THROW(TJSONArray(R"([{'a"b':1},{"a"b":2}])"), ParseException);
    // Both inner objects sit under the same name, but the second must have C and not the B of the
    // first.
    const TJSONArray nested(R"([{"A":{"B":1}},{"A":{"C":2}}])");
    EXPECT_EQ(nested.getJSONObject(1)->getJSONObject("a")->getInt("c"), 2);
    EXPECT_FALSE(nested.getJSONObject(1)->getJSONObject("a")->has("B"));
}

TEST(JSONTokener, PositionsAndEndOfText) {
    JSONTokener x("ab");
    EXPECT_EQ(x.next(), 'a');
    EXPECT_EQ(x.next(), 'b');
    EXPECT_EQ(x.next(), QChar(0));
    // Three reads lead from 1 to 4, as the read at the end returns a null character and still
    // counts once. Later reads there don't move, so one back() undoes the end, and more() is true
    // again although both letters were read.
    EXPECT_EQ(x.position(), 4);
    EXPECT_FALSE(x.more());
    EXPECT_EQ(x.next(), QChar(0));
    EXPECT_EQ(x.position(), 4);
    x.back();
    EXPECT_TRUE(x.more());
    EXPECT_EQ(x.toString(), " at character 3 of ab");
}

TEST(JSONTokener, DeepNestingIsASyntaxErrorNotACrash) {
    // The brackets are never closed, so the text is an error at any depth; what matters is that it
    // ends in an exception and doesn't exhaust the stack.
    const QString deep = "{\"a\":" + QString("[").repeated(200000);
    EXPECT_THROW(TJSONObject{deep}, ParseException);
    // 400 levels, properly closed, must still be accepted and written back unchanged.
    const QString fine = "{\"a\":" + QString("[").repeated(400) + QString("]").repeated(400) + "}";
    EXPECT_EQ(Written(fine), fine);
}

TEST(JSONTokener, CatalogueOfTenMegabytesRoundTrips) {
    // The document as the server sends it, and the text the writer must give back for it.
    QString text = "{\"REFERENCIAS\":[";
    QString expected = text;
    const QString description = QString::fromUtf8("Sandália Conforto São João nº \\\"couro\\\" ");
    const QString descriptionWritten =
        "Sand\\u00E1lia\\u0020Conforto\\u0020S\\u00E3o\\u0020Jo\\u00E3o\\u0020n"
        "\\u00BA\\u0020\\\"couro\\\"\\u0020";
    // The fixed seed makes the document the same in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    int rows = 0;
    while (text.size() < 10'000'000) {
        if (rows++) {
            text += ',';
            expected += ',';
        }
        const QString code = QString::number(rows);
        const QString price = QString::number(random.bounded(100000) / 100.0, 'f', 2);
        const QString quantity = QString::number(random.bounded(500));
        // Only the word 0 stays an integer; other numbers come back as quoted two-decimal text.
        const QString quantityWritten = quantity == "0" ? "0" : "\"" + quantity + ".00\"";
        const QString active = rows % 2 ? "true" : "false";
        text += "{\"COD_REF\":\"REF" + code + "\",\"DESCRICAO_REF\":\"" + description + code +
                "\",\"PRECO_REF\":" + price + ",\"QTDE_REF\":" + quantity + ",\"ATIVO_REF\":" + active +
                ",\"OBS_REF\":null,\"GRADE\":[33,34,35]}";
        expected += "{\"COD_REF\":\"REF" + code + "\",\"DESCRICAO_REF\":\"" + descriptionWritten + code +
                    "\",\"PRECO_REF\":\"" + price + "\",\"QTDE_REF\":" + quantityWritten +
                    ",\"ATIVO_REF\":" + active +
                    ",\"OBS_REF\":null,\"GRADE\":[\"33.00\",\"34.00\",\"35.00\"]}";
    }
    text += "]}";
    expected += "]}";

    const TJSONObject catalogue(text);
    // EXPECT_EQ would print both texts on a failure, which means megabytes of output; comparing
    // first avoids that.
    EXPECT_TRUE(catalogue.toString() == expected);

    TJSONArray* references = catalogue.getJSONArray("referencias");
    ASSERT_EQ(references->length(), rows);
    TJSONObject* last = references->getJSONObject(rows - 1);
    EXPECT_EQ(last->getString("cod_ref"), QString("REF%1").arg(rows));
    EXPECT_EQ(last->getString("descricao_ref"),
              QString::fromUtf8("Sandália Conforto São João nº \"couro\" %1").arg(rows));
    EXPECT_EQ(last->getJSONArray("GRADE")->getInt(2), 35);
}
