/*
 * Checks the two steps for putting a received file in a database's place: deciding whether it is a
 * complete, undamaged SQLite database, and moving it over the old one. The check must leave the
 * file's bytes as they were, and a failed replacement must leave the target as it was.
 */
#include "platform/db/DatabaseFile.h"
#include "platform/sys/DataFolder.h"
#include "tests/support/BancoTeste.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A missing file reads as empty, the same as an empty one, so tests that need to tell them apart
// ask QFile::exists.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(DatabaseFile, OnlyAWholeDatabaseIsTakenForOne) {
    const QByteArray whole = BytesDeBanco("item");
    // The cases below need at least three pages of 4096 bytes to damage and enough left over after
    // cutting one off.
    ASSERT_GT(whole.size(), 4 * 4096);
    QByteArray damaged = whole;
    // The head of the third page, one of the table's: the tree no longer holds together.
    for (qsizetype i = 2 * 4096; i < 2 * 4096 + 64; ++i)
        damaged[i] = char(0xA5);
    QByteArray noise(8192, '\0');
    // The fixed seed makes the noise the same in every run.
    QRandomGenerator generator(7);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    // The first 4 KB, the cut file and the damaged one all keep the start of a real database, so
    // looking at the header alone would accept them.
    const struct {
        const char* Case;
        QByteArray Bytes;
        bool Whole;
    } cases[] = {
        {"whole database", whole, true},
        {"empty file", {}, false},
        {"html page", "<html><body>Servico indisponivel</body></html>", false},
        {"random bytes", noise, false},
        {"first 4 KB", whole.left(4096), false},
        {"cut short", whole.left(whole.size() - 4096), false},
        {"damaged pages", damaged, false},
    };
    const QString path = DataFolder::Banco() + "recebido.db";
    for (const auto& c : cases) {
        Write(path, c.Bytes);
        EXPECT_EQ(IsWholeDatabase(path), c.Whole) << c.Case;
        EXPECT_EQ(Read(path), c.Bytes) << c.Case << ": the check changed the file";
    }
    QFile::remove(path);
    EXPECT_FALSE(IsWholeDatabase(path));
    // SQLite can create a missing file on opening; the check must not leave one behind.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DatabaseFile, AReplacementTakesTheTargetsPlaceOrLeavesBothAlone) {
    const QString source = DataFolder::Banco() + "novo.db";
    const QString target = DataFolder::Banco() + "antigo.db";
    Write(source, "novo");
    Write(target, "antigo");
    // The folder "falta" does not exist, so the move cannot succeed and both files must keep their
    // contents.
    EXPECT_FALSE(ReplaceDatabaseFile(source, DataFolder::Banco() + "falta/antigo.db"));
    EXPECT_EQ(Read(source), "novo");
    EXPECT_EQ(Read(target), "antigo");

    EXPECT_TRUE(ReplaceDatabaseFile(source, target));
    EXPECT_EQ(Read(target), "novo");
    EXPECT_FALSE(QFile::exists(source));
    // The source was moved away by the call before, so this one fails and must not cost the target
    // its contents.
    EXPECT_FALSE(ReplaceDatabaseFile(source, target));
    EXPECT_EQ(Read(target), "novo");
}
