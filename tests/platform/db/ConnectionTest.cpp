/*
 * Checks what TConnection adds around SQLite: the settings applied on opening, named parameters
 * and typed fields, the wording of errors and the release of cache memory. It also covers
 * TTransaction, which undoes its work unless committed, and the handler TQuery calls after
 * opening. The tests work on real files in the data folder, mostly under one default name.
 */
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "tests/support/BancoTeste.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Several tests create a table t under the default name without IF NOT EXISTS, so each counts on a
// folder with no file left over from another.
QString DbPath(const char* name = "teste.db") {
    return DataFolder::Banco() + name;
}

} // namespace

TEST(Connection, SetsThePragmasAndCreatesAMissingFile) {
    TConnection db(DbPath());
    EXPECT_TRUE(QFile::exists(DbPath()));
    // SQLite keeps this setting per connection, so it has to be applied at every opening and is
    // not stored in the file.
    EXPECT_EQ(db.ExecSQLScalar("PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(db.ExecSQLScalar("PRAGMA synchronous").toInt(), 1);
    // A positive value counts pages; a negative one would mean kibibytes.
    EXPECT_EQ(db.ExecSQLScalar("PRAGMA cache_size").toInt(), 10000);
    EXPECT_EQ(db.ExecSQLScalar("PRAGMA journal_mode").toString(), "delete");
}

TEST(Connection, NamedParametersKeepTextAndBlobsAsTheyAre) {
    TConnection db(DbPath());
    db.ExecScript("CREATE TABLE t (id integer primary key, nome text, foto blob, valor numeric(15,2), "
                  "ativo boolean, data date); CREATE TABLE u (x int);");
    // The length is given because the first byte is zero, at which a plain C string would end. The
    // blob must keep that byte and the invalid UTF-8 byte 0xff.
    const QByteArray picture("\x00\x01\xff", 3);
    // The placeholder :FOTO is filled by the value named "foto": parameter names ignore letter
    // case.
    db.ExecSQL("INSERT INTO t (nome, foto, valor, ativo, data) VALUES (:nome, :FOTO, :valor, :ativo, :data)",
               {{"nome", "D'Ávila \"x\""},
                {"foto", picture},
                {"valor", 12.5},
                {"ativo", true},
                {"data", QDate(2020, 12, 31)}});
    EXPECT_EQ(db.LastInsertRowId(), 1);

    // The name appears twice but is bound once, and that single value must fill both places.
    TQuery q(&db, "SELECT * FROM t WHERE nome = :nome OR id = :nome");
    q.ParamByName("NOME", "D'Ávila \"x\"");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("nome").AsString(), "D'Ávila \"x\"");
    EXPECT_EQ(q.FieldByName("FOTO").AsBytes(), picture);
    EXPECT_DOUBLE_EQ(q.FieldByName("valor").AsFloat(), 12.5);
    // As text the number has a decimal comma, so this string is for display and not for building
    // SQL.
    EXPECT_EQ(q.FieldByName("valor").AsString(), "12,5");
    EXPECT_TRUE(q.FieldByName("ativo").AsBoolean());
    EXPECT_EQ(q.FieldByName("data").AsDateTime().date(), QDate(2020, 12, 31));
    EXPECT_EQ(q.FieldByName("data").DataType(), TFieldType::ftDate);
    EXPECT_TRUE(db.TableExists("u"));
    EXPECT_FALSE(db.TableExists("v"));
}

TEST(Connection, ErrorsCarrySQLitesMessage) {
    TConnection db(DbPath());
    try {
        db.ExecSQL("SELEC 1");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("syntax error")) << e.Message().toStdString();
    }
    TQuery q(&db, "SELECT 1");
    // Giving a value to a parameter the statement does not have must raise an error instead of
    // being ignored.
    EXPECT_THROW(q.ParamByName("nada", 1).Open(), Exception);
}

TEST(Connection, CharLengthCountsCharacters) {
    TConnection db(DbPath());
    // The word takes 6 bytes in UTF-8, as ç and ã need two each, so a count of bytes would give 6
    // instead of 4.
    EXPECT_EQ(db.ExecSQLScalar("SELECT CHAR_LENGTH('ação')").toInt(), 4);
}

TEST(Connection, AFileThatIsNoDatabaseIsLeftUntouched) {
    QFile file(DbPath("lixo.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A fixed formula gives varied bytes that are the same in every run. The first is 0, so the
    // file cannot begin with SQLite's header text.
    QByteArray junk(4096, 'x');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) % 251);
    file.write(junk);
    file.close();
    try {
        TConnection db(DbPath("lixo.db"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Não foi possível abrir o banco de dados \"" +
                                   QFileInfo(DbPath("lixo.db")).absoluteFilePath() +
                                   "\": o arquivo não é um banco de dados válido (file is not a database)");
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opening must fail without writing, since the file may be something the user still needs.
    EXPECT_EQ(file.readAll(), junk);
}

TEST(Connection, FailuresAUserCanMeetArePortugueseWithThePathAndSQLitesWords) {
    TConnection db(DbPath());
    db.ExecScript("CREATE TABLE t (id integer primary key, nome text not null)");
    const QString path = QFileInfo(DbPath()).absoluteFilePath();
    // A violated constraint gets the Portuguese sentence with the path, followed by SQLite's
    // words. A missing table keeps SQLite's message alone.
    const struct {
        const char* sql;
        QString message;
    } cases[] = {
        {"INSERT INTO t (id, nome) VALUES (1, NULL)",
         "Erro no banco de dados \"" + path +
             "\": os dados violam uma restrição do banco de dados (NOT NULL constraint failed: t.nome)"},
        {"INSERT INTO nada VALUES (1)", "no such table: nada"},
    };
    for (const auto& c : cases) {
        try {
            db.ExecSQL(c.sql);
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.sql;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(Connection, ReleasingCacheMemoryEmptiesTheCacheOfEveryOpenConnection) {
    TConnection primeira(DbPath("primeira.db"));
    TConnection segunda(DbPath("segunda.db"));
    EncherCache(primeira);
    EncherCache(segunda);
    {
        // A connection closed before the release is no longer among those released.
        TConnection fechada(DbPath("fechada.db"));
        // This connection is destroyed before the release below, which must then no longer reach
        // it.
        EncherCache(fechada);
    }
    // Without this check the small figures after the release could simply mean that the caches
    // were never filled.
    ASSERT_GT(primeira.CacheMemory(), 1'000'000);
    ASSERT_GT(segunda.CacheMemory(), 1'000'000);
    TConnection::ReleaseCacheMemory();
    EXPECT_LT(primeira.CacheMemory(), 100'000);
    EXPECT_LT(segunda.CacheMemory(), 100'000);
    // The pages come back from the file.
    EXPECT_EQ(primeira.ExecSQLScalar("SELECT count(*) FROM paginas").toInt(), 2000);
}

TEST(Transaction, RollsBackUnlessCommittedAndNests) {
    TConnection db(DbPath());
    db.ExecScript("CREATE TABLE t (x int)");
    {
        TTransaction outer(db);
        db.ExecSQL("INSERT INTO t VALUES (1)");
        {
            // The inner transaction ends without Commit, so row 2 is undone while row 1 waits for
            // the outer one. Row 3 is lost in the same way further down, which leaves "1".
            TTransaction inner(db);
            db.ExecSQL("INSERT INTO t VALUES (2)");
        }
        outer.Commit();
    }
    {
        TTransaction forgotten(db);
        db.ExecSQL("INSERT INTO t VALUES (3)");
    }
    EXPECT_EQ(db.ExecSQLScalar("SELECT group_concat(x) FROM t").toString(), "1");
    EXPECT_FALSE(db.InTransaction());
}

TEST(Query, TheAfterOpenHandlerSeesTheFirstRowOfEveryOpen) {
    TConnection db(DbPath());
    db.ExecScript("CREATE TABLE t (x int); INSERT INTO t VALUES (1), (2)");
    TQuery q(&db, "SELECT x FROM t WHERE x >= :min ORDER BY x");
    QList<int> seen;
    q.SetAfterOpen([&] { seen << q.FieldByName("x").AsInteger(); });
    q.ParamByName("min", 1).Open();
    q.ParamByName("min", 2).Open();
    q.ParamByName("min", 3).Open();
    // The third opening finds no row with x >= 3. The handler still runs, and the field reads as
    // 0.
    EXPECT_EQ(seen, (QList<int>{1, 2, 0}));
    EXPECT_THROW(q.Open("SELEC"), Exception);
    // An opening that fails must not call the handler, so the count stays at three.
    EXPECT_EQ(seen.size(), 3);
}
