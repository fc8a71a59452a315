#include "library/fmx/JSON.h"

#include "platform/text/NumberText.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

// Values read from text share the memory of the tree's root; these check that nothing handed out
// depends on the root staying alive, and that the fast paths of reading and writing keep the text.

TEST(JSONParsedTree, ARemovedValueOutlivesTheTreeItCameFrom) {
    ZValue removed, scalar;
    {
        TJSONObject root(
            R"({"a": {"x": [1.5, null, , "t", {"y": 0x1F}], "x": "dup"}, "s": "texto", "n": null})");
        root.getJSONObject("a")->getJSONArray("x")->put(QString("posto depois"));
        removed = root.remove("a");
        scalar = root.remove("s");
    }
    ASSERT_TRUE(removed && scalar);
    EXPECT_FALSE(removed->inArena());
    auto* object = static_cast<TJSONObject*>(removed.get());
    EXPECT_EQ(object->toString(), R"({"x":["1.50",null,null,"t",{"y":31},"posto\u0020depois"],"x":"dup"})");
    object->put("novo", 7);
    EXPECT_EQ(object->getInt("NOVO"), 7);
    EXPECT_EQ(scalar->toString(), "texto");
}

TEST(JSONParsedTree, NamesHandedOutOutliveTheTreeTheyCameFrom) {
    // A parsed tree keeps each name once in its own memory; every name it hands out is a text of
    // its own.
    QStringList keys;
    std::unique_ptr<TJSONArray> names;
    TJSONObject copy;
    {
        TJSONObject root(R"({"Código": {"NOME": "x"}, "LISTA": [1]})");
        keys = root.keys();
        names = root.names();
        root.getJSONObject("código")->assignTo(copy);
        root.put("Código", 5);
    }
    // A tree of the same shape takes the memory the first one left.
    const TJSONObject other(R"({"XXXXXX": {"YYYY": "z"}, "WWWWW": [2]})");
    EXPECT_EQ(keys, QStringList({"Código", "LISTA"}));
    EXPECT_EQ(names->getString(0), "Código");
    EXPECT_EQ(names->getString(1), "LISTA");
    EXPECT_EQ(copy.keys(), QStringList({"NOME"}));
    EXPECT_EQ(copy.getString("nome"), "x");
}

TEST(JSONParsedTree, ValuesPutIntoAParsedTreeAreReplacedAndFreedAsBefore) {
    TJSONObject root(R"({"lista": [{"c": 1}], "v": "velho"})");
    root.put("v", QString("novo"));
    root.getJSONArray("lista")->put(0, ZValue(new TJSONObject(R"({"d": 2})")));
    root.getJSONArray("lista")->put(3, true);
    EXPECT_EQ(root.toString(), R"({"lista":[{"d":"2.00"},null,null,true],"v":"novo"})");
}

TEST(JSONParsedTree, PlainDecimalsReadAsTheFullReaderReadsThem) {
    QRandomGenerator random(7);
    QStringList words = {"-0",
                         "-0.0",
                         ".5",
                         "-.25",
                         "1.",
                         "0.1",
                         "999999999999999",
                         "9999999999999999",
                         "123456789012.345",
                         "0.000000000000001",
                         "1e5",
                         "+3",
                         "-",
                         "."};
    for (int i = 0; i < 2000; ++i) {
        const int decimals = random.bounded(0, 8);
        const QString digits =
            QString::number(random.bounded(1u << 30)) + QString::number(random.bounded(1000));
        QString word = decimals ? digits.left(digits.size() - std::min<int>(decimals, digits.size() - 1)) +
                                      "." + digits.right(std::min<int>(decimals, digits.size() - 1))
                                : digits;
        words << (random.bounded(2) ? "-" + word : word);
    }
    for (const QString& word : words) {
        const TJSONArray array("[" + word + "]");
        double expected = 0;
        if (!TryStrToFloat(word, expected, QChar('.'))) {
            EXPECT_EQ(array.get(0)->kind(), ZKind::String) << word.toStdString();
            continue;
        }
        ASSERT_EQ(array.get(0)->kind(), ZKind::Double) << word.toStdString();
        const double read = array.getDouble(0);
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << word.toStdString();
        EXPECT_EQ(read, expected) << word.toStdString();
    }
}

TEST(JSONParsedTree, BytesAreTheTextInUtf8) {
    const QString text =
        QString::fromUtf8(R"({"nome":"Café </b> \"x\"\n\t","lista":[1.005,-0.004,0,0x7FFFFFFF,)"
                          R"(1e300,null,false,"𝄞"]})");
    const TJSONObject document(text);
    EXPECT_EQ(document.toUtf8(), document.toString().toUtf8());
    EXPECT_EQ(
        document.toString().toStdString(),
        R"({"nome":"Caf\u00E9\u0020\u003C\/b\u003E\u0020\"x\"\n\t","lista":["1.01","0.00",0,2147483647,)"
        R"("1E300",null,false,"\uD834\uDD1E"]})");
}

TEST(JSONParsedTree, TextValuesStayWholeApartAndTerminatedOnceTheTreeIsGone) {
    // Enough texts to fill several of the blocks a parse keeps them in, with escapes, a bare word
    // and a text too long to share a block.
    const QString longText(700, QChar('L'));
    QStringList expected;
    QString document = "[";
    for (int i = 0; i < 3000; ++i) {
        expected << QString("valor %1 é").arg(i);
        document += QString(R"("valor\u0020%1 \u00E9",)").arg(i);
    }
    expected << "palavra" << longText << "";
    document += "palavra, \"" + longText + "\", \"\"]";

    QStringList values;
    QString changed;
    {
        const TJSONArray tree(document);
        for (int i = 0; i < tree.length(); ++i)
            values << static_cast<const _String*>(tree.get(i))->value();
        // A change to a text handed out leaves the tree's own value as it was.
        changed = tree.getString(1);
        changed[0] = QChar('V');
        changed += "!";
        EXPECT_EQ(tree.getString(1), "valor 1 é");
        EXPECT_EQ(tree.getString(0), "valor 0 é");
    }
    const TJSONArray other(QString(document).replace("valor", "xxxxx"));
    ASSERT_EQ(values, expected);
    EXPECT_EQ(changed, "Valor 1 é!");
    for (const QString& value : std::as_const(values))
        EXPECT_EQ(value.utf16()[value.size()], u'\0') << value.toStdString();

    // A text that outlived its neighbours may grow in place; one whose neighbours live must not
    // overwrite them.
    QString first = values[0];
    values[0].clear();
    first += "+mais texto";
    values[1] += "+";
    EXPECT_EQ(first, "valor 0 é+mais texto");
    EXPECT_EQ(values[1], "valor 1 é+");
    EXPECT_EQ(values[2], "valor 2 é");
    values = values.mid(2999);
    values[0].append(QString(40, QChar('z')));
    EXPECT_EQ(values[0], "valor 2999 é" + QString(40, QChar('z')));
    EXPECT_EQ(values[1], "palavra");
}

namespace {

// A value that counts its own release.
class Probe final : public TZAbstractObject {
public:
    explicit Probe(int& released) : FReleased(released) {}
    ~Probe() override { ++FReleased; }

private:
    int& FReleased;
};

} // namespace

TEST(JSONParsedTree, ValuesPutAnywhereInAParsedTreeAreReleasedWithIt) {
    // An unchanged parsed tree is freed with its memory at once; a value put into it, at any depth,
    // must still be released when the tree goes.
    const std::function<void(TJSONObject&, ZValue)> puts[] = {
        [](TJSONObject& root, ZValue v) { root.put("novo", std::move(v)); },
        [](TJSONObject& root, ZValue v) { root.put("texto", std::move(v)); },
        [](TJSONObject& root, ZValue v) { root.getJSONObject("objeto")->put("X", std::move(v)); },
        [](TJSONObject& root, ZValue v) { root.getJSONArray("lista")->put(std::move(v)); },
        [](TJSONObject& root, ZValue v) { root.getJSONArray("lista")->put(0, std::move(v)); },
        [](TJSONObject& root, ZValue v) { root.getJSONArray("lista")->put(5, std::move(v)); },
        [](TJSONObject& root, ZValue v) {
            root.getJSONArray("lista")->getJSONObject(1)->accumulate("a", std::move(v));
        },
        [](TJSONObject& root, ZValue v) {
            auto inner = std::make_unique<TJSONArray>();
            inner->put(std::move(v));
            root.getJSONObject("objeto")->getJSONObject("fundo")->put("y", std::move(inner));
        },
    };
    for (std::size_t i = 0; i < std::size(puts); ++i) {
        SCOPED_TRACE(i);
        int released = 0;
        {
            TJSONObject root(R"({"texto": "t", "objeto": {"fundo": {"z": 1}}, "lista": [1, {"a": 2}]})");
            puts[i](root, ZValue(new Probe(released)));
            EXPECT_EQ(released, 0);
        }
        EXPECT_EQ(released, 1);
    }
    int released = 0;
    {
        TJSONArray root(R"([{"a": [1]}, 2])");
        root.getJSONObject(0)->getJSONArray("a")->put(ZValue(new Probe(released)));
    }
    EXPECT_EQ(released, 1);
}
