/*
 * Checks a container format: named items with raw bytes are gathered in a collection, exported as
 * one module file with a version and module name, and read back. The tests go from single items
 * through lookup in the collection to whole files, both intact and damaged. Files are written
 * under the test home folder. Failed reads and writes are reported by exceptions.
 */
#include "library/util/DataContent.h"

#include "platform/sys/Exception.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Includes zero, line ends and bytes above 127, so data cut at a zero byte or altered as text
// would show up.
QByteArray AllByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    // The marker text tells a missing file apart from an empty one, which the check of an empty
    // item's file depends on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(DataContent, ItemsLoadAndSaveTheirBytes) {
    TQKContentItem item;
    EXPECT_TRUE(item.Empty());
    QBuffer source;
    source.setData(AllByteValues());
    source.open(QIODevice::ReadOnly);
    // Loading starts at the current position: 256 - 56 = 200 bytes.
    source.seek(56);
    item.LoadFromStream(source);
    EXPECT_EQ(item.DataSize(), 200);
    EXPECT_EQ(item.Data(), AllByteValues().mid(56));

    const QString copy = TestHome() + "copia.bin";
    item.SaveToFile(copy);
    TQKContentItem again;
    again.LoadFromFile(copy);
    EXPECT_TRUE(again.Equal(item));
    EXPECT_TRUE(TQKContentItem().Equal(TQKContentItem()));
    EXPECT_FALSE(TQKContentItem().Equal(item));

    // An empty item saved to a file leaves an empty file.
    TQKContentItem empty;
    // The file already holds 200 bytes from the earlier save, so saving must cut it and not merely
    // write nothing over it.
    empty.SaveToFile(copy);
    EXPECT_EQ(ReadFile(copy), QByteArray());

    // Saving does not create missing folders.
    EXPECT_THROW(item.SaveToFile(TestHome() + "nao/existe/arquivo.bin"), Exception);
    EXPECT_THROW(again.LoadFromFile(TestHome() + "ausente.bin"), Exception);

    TQKContentItem text;
    text.SetData(QString::fromUtf8("ação").toUtf8());
    EXPECT_EQ(text.toString(), QString::fromUtf8("ação"));
}

TEST(DataContent, IndexOfMatchesThePathFollowedByTheName) {
    TQKContentCollection items;
    TQKContentItem& shell = items.Add();
    shell.SetName("sqlite3.exe");
    shell.SetPath("/");
    TQKContentItem& bare = items.Add();
    bare.SetName("leiame.txt");
    EXPECT_EQ(items.IndexOf("/sqlite3.exe"), 0);
    // An item with a path is not found by its name alone, and the search is case-sensitive.
    EXPECT_EQ(items.IndexOf("sqlite3.exe"), -1);
    EXPECT_EQ(items.IndexOf("leiame.txt"), 1); // no path: the name alone
    EXPECT_EQ(items.IndexOf("/SQLITE3.EXE"), -1);

    TQKContentItem replacement;
    replacement.SetName("outro");
    replacement.SetData("x");
    items.SetItem(1, replacement);
    EXPECT_EQ(items.GetItem(1).Name(), "outro");
    EXPECT_EQ(items.GetItem(1).Data(), "x");
    // Two items give the indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(items.GetItem(2), Exception);
}

TEST(DataContent, AnExportedModuleReadsBackExactly) {
    TQKDataContent module;
    module.SetVersion("1.0.3");
    module.SetModule("resources");
    TQKContentItem& shell = module.Content().Add();
    shell.SetName("sqlite3.exe");
    shell.SetPath("/");
    // Makes 256 * 40 = 10,240 bytes, so the item is far larger than its name and path.
    shell.SetData(AllByteValues().repeated(40));
    // The first item is filled in completely before this Add, so its reference is no longer used
    // once the collection grows.
    TQKContentItem& empty = module.Content().Add();
    empty.SetName(QString::fromUtf8("vazio ç"));

    const QString fileName = TestHome() + "resources.dat";
    module.ExportFile(fileName);
    const auto read = TQKDataContent::CreateModule(fileName);
    EXPECT_EQ(read->Version(), "1.0.3");
    EXPECT_EQ(read->Module(), "resources");
    ASSERT_EQ(read->Content().Count(), 2);
    EXPECT_EQ(read->Content().GetItem(0).Name(), "sqlite3.exe");
    EXPECT_EQ(read->Content().GetItem(0).Path(), "/");
    EXPECT_EQ(read->Content().GetItem(0).Data(), AllByteValues().repeated(40));
    EXPECT_EQ(read->Content().GetItem(1).Name(), QString::fromUtf8("vazio ç"));
    // An item without data keeps its place and name instead of being dropped.
    EXPECT_TRUE(read->Content().GetItem(1).Empty());

    // Writing the read module again gives the same file.
    read->ExportFile(TestHome() + "again.dat");
    EXPECT_EQ(ReadFile(TestHome() + "again.dat"), ReadFile(fileName));
}

TEST(DataContent, AFileThatIsNotAModuleIsRefused) {
    EXPECT_THROW(TQKDataContent::CreateModule(TestHome() + "ausente.dat"), Exception);

    const QString fileName = TestHome() + "modulo.dat";
    TQKDataContent module;
    module.Content().Add().SetData("conteúdo");
    module.ExportFile(fileName);
    // The intact bytes are kept in memory because the loop below overwrites the file.
    const QByteArray whole = ReadFile(fileName);

    // Three kinds of damage: unrelated text, a module short of its last 3 bytes, and one with a
    // byte too many. The last shows that data left over after the module is refused too.
    for (const QByteArray& broken :
         {QByteArray("texto qualquer"), whole.left(whole.size() - 3), whole + "x"}) {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
        // Closing writes out buffered bytes, so CreateModule reads the complete broken file.
        file.close();
        EXPECT_THROW(TQKDataContent::CreateModule(fileName), Exception) << broken.size();
    }
}
