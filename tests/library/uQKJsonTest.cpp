/*
 * Checks a JSON builder and reader whose objects keep their members in the order of insertion.
 * Values enter through chained put calls, nested objects and arrays are handed over as unique
 * pointers, and ToString writes compact text. Writing follows JSON, with a dot in numbers, whereas
 * the read accessors convert as the Brazilian settings do, with a comma and day first. A missing
 * name or an impossible conversion throws instead of giving a default.
 */
#include "library/uQKJson.h"

#include "platform/sys/Exception.h"
#include "platform/text/FormatSettings.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace uQKJson;

TEST(QKJson, WritesBareNumbersAndNoWhiteSpace) {
    TJSONObject order;
    order.put("a", 1).put("b", 2.5).put("c", true).put("ITENS", std::make_unique<TJSONArray>());
    EXPECT_EQ(order.ToString(), R"({"a":1,"b":2.5,"c":true,"ITENS":[]})");
    EXPECT_EQ(TJSONObject().ToString(), "{}");
}

TEST(QKJson, NumbersUseADotWhateverTheProcessSeparator) {
    // Without a comma as the process separator the test would prove nothing, so it stops here.
    ASSERT_EQ(FormatSettings().DecimalSeparator, ',');
    const struct {
        double value;
        const char* written;
    } cases[] = {{0, "0"},       {-3.75, "-3.75"},
                 {12.5, "12.5"}, {1000000, "1000000"},
                 {0.1, "0.1"},   {1234567.891, "1234567.891"},
                 {1e20, "1E20"}};
    for (const auto& c : cases)
        EXPECT_EQ(TJSONObject().put("v", c.value).ToString(), QString("{\"v\":%1}").arg(c.written))
            << c.value;
}

TEST(QKJson, StringsAreValidJSONWithAccentsAndApostrophesKept) {
    const QString text = QString::fromUtf8("D'Ávila \"Calçados\" C:\\x\nlinha\r\tfim\x01");
    const QString written = TJSONObject().put("OBS_PV", text).ToString();
    EXPECT_EQ(written,
              QString::fromUtf8(
                  "{\"OBS_PV\":\"D'Ávila \\\"Calçados\\\" C:\\\\x\\nlinha\\u000D\\u0009fim\\u0001\"}"));
    QJsonParseError error;
    // Parsing with Qt shows that the text is valid JSON and decodes to the original, beyond
    // matching the expected spelling.
    const QJsonDocument document = QJsonDocument::fromJson(written.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(document["OBS_PV"].toString(), text);
}

TEST(QKJson, PuttingANameAgainReplacesItInPlace) {
    TJSONObject item;
    // Names are case-sensitive, so "a" becomes a third member. The second put of "A" changes its
    // value from 1 to "x" and leaves it first.
    item.put("A", 1).put("B").put("A", "x").put("a", false);
    EXPECT_EQ(item.ToString(), R"({"A":"x","B":"","a":false})");
    EXPECT_EQ(item.IndexOf("a"), 2);
    // Unlike IndexOf, this adds a missing name at the end and returns its index, so a lookup
    // through it changes the object.
    EXPECT_EQ(item.InsertIndexOf("C"), 3);
    EXPECT_EQ(item.getValue(3).FKey, "C");
}

TEST(QKJson, ArraysHoldObjects) {
    auto items = std::make_unique<TJSONArray>();
    for (int i = 1; i <= 2; ++i) {
        auto item = std::make_unique<TJSONObject>();
        item->put("SEQ", i);
        // The array takes ownership, so item is empty after this line.
        items->addJSONObject(std::move(item));
    }
    TJSONObject order;
    order.put("ITENS", std::move(items)).put("CLIENTE", std::make_unique<TJSONObject>());
    EXPECT_EQ(order.ToString(), R"({"ITENS":[{"SEQ":1},{"SEQ":2}],"CLIENTE":{}})");
    EXPECT_EQ(order.getJSONArray("ITENS")->getJSONObject(1)->getInt("SEQ"), 2);
}

TEST(QKJson, ReadAccessorsConvertLikeTheBrazilianSettings) {
    TJSONObject order;
    order.put("I", 3).put("D", 12.5).put("S", "7,25").put("B", true).put("DT", "31/12/2020");
    EXPECT_EQ(order.getString("D"), "12,5");
    EXPECT_EQ(order.getDouble("S"), 7.25);
    // The fraction is lost without an error.
    EXPECT_EQ(order.getInt("D"), 12);
    EXPECT_TRUE(order.getBoolean("I"));
    EXPECT_EQ(order.getString("B"), "True");
    EXPECT_EQ(order.getDateTime("DT").date(), QDate(2020, 12, 31));
    EXPECT_THROW(order.getInt("DT"), EConvertError);
    // Asking for an object where a number is stored throws rather than returning null.
    EXPECT_THROW(order.getJSONObject("I"), EConvertError);
    try {
        order.getInt("NONE");
        // Reached when nothing was thrown; without it a missing exception would go unnoticed.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Não existe um elemento JSON com a chave especificada."));
    }
}
