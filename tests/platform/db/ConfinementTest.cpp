/*
 * Checks that a connection under a TConfinement cannot reach files other than its own database.
 * While the object lives, a script that attaches, detaches, copies out or loads an extension must
 * throw, and Refused() must name the command. Ordinary statements must run as usual with Refused()
 * empty, and the limit must end with the object's scope. The first test also looks at the folder
 * and at the connection's database list, since an exception alone would not show that nothing had
 * happened.
 */
#include "platform/db/Confinement.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString Path(const QString& name) {
    return DataFolder::Banco() + name;
}

// Files the statements could have made or read outside the database they were given.
QStringList Strays() {
    // This works because the new files named in the refused statements begin with "fora"; a new
    // case must follow that naming or a file it leaves behind goes unnoticed.
    return QDir(DataFolder::Banco()).entryList({"fora*"}, QDir::Files);
}

} // namespace

TEST(Confinement, CommandsThatReachAnotherFileAreRefusedAndNamed) {
    // The temporary connection closes at the end of this statement and leaves a real database
    // behind, so attaching it is not refused merely because the file is missing.
    TConnection(Path("alheio.db")).ExecScript("CREATE TABLE segredo (s text); INSERT INTO segredo VALUES ('x')");
    TConnection db(Path("script.db"));
    db.ExecScript("CREATE TABLE t (a integer)");
    // The refusal must not depend on letter case, on the file name being a plain literal, or on a
    // file being involved: an empty name and :memory: are refused too. In the last case the
    // forbidden command follows a permitted one.
    const struct {
        QString Sql;
        QString Refused;
    } cases[] = {
        {"ATTACH DATABASE '" + Path("alheio.db") + "' AS f", "ATTACH"},
        {"ATTACH '" + Path("fora-novo.db") + "' AS f", "ATTACH"},
        {"attach ('" + DataFolder::Banco() + "' || 'fora-expr.db') as f", "ATTACH"},
        {"ATTACH '' AS vazio", "ATTACH"},
        {"ATTACH ':memory:' AS m", "ATTACH"},
        {"DETACH DATABASE temp", "DETACH"},
        {"VACUUM INTO '" + Path("fora-copia.db") + "'", "VACUUM INTO"},
        {"vacuum main into '" + Path("fora-copia2.db") + "'", "VACUUM INTO"},
        {"SELECT load_extension('" + Path("fora.so") + "')", "load_extension"},
        {"INSERT INTO t VALUES (1); ATTACH '" + Path("fora-depois.db") + "' AS f", "ATTACH"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so Refused() cannot still hold the command of the case
        // before.
        TConfinement confinement(db);
        EXPECT_THROW(db.ExecScript(c.Sql), Exception) << c.Sql.toStdString();
        EXPECT_EQ(confinement.Refused(), c.Refused) << c.Sql.toStdString();
    }
    EXPECT_EQ(Strays(), QStringList());
    // An attach that got through would stay on the connection after the exception and show up here
    // under its own name.
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')").toInt(), 0);
}

TEST(Confinement, EverythingElseStillRuns) {
    TConnection db(Path("script.db"));
    {
        TConfinement confinement(db);
        // Row 1 becomes 'UM' and is copied as row 2, so z gets two rows before row 2 is deleted.
        // One row remains, with c filled by its default of 3. Plain VACUUM must pass although
        // VACUUM INTO is refused.
        db.ExecScript("CREATE TABLE t (a integer, b text); CREATE INDEX ix ON t (a); INSERT INTO t VALUES (1, 'um');"
                      "UPDATE t SET b = 'UM' WHERE a = 1; INSERT INTO t SELECT a + 1, lower(b) FROM t;"
                      "CREATE TEMP TABLE z AS SELECT * FROM t; DELETE FROM t WHERE a = 2; VACUUM; REINDEX; ANALYZE;"
                      "PRAGMA quick_check; DROP INDEX ix; ALTER TABLE t ADD COLUMN c integer DEFAULT 3");
        TQuery query(&db, "SELECT a, b, c, (SELECT count(*) FROM z) AS n FROM t");
        query.Open();
        ASSERT_FALSE(query.Eof());
        EXPECT_EQ(query.FieldByName("b").AsString(), "UM");
        EXPECT_EQ(query.FieldByName("c").AsInteger(), 3);
        EXPECT_EQ(query.FieldByName("n").AsInteger(), 2);
        EXPECT_EQ(confinement.Refused(), QString());
    }
    // Once the confinement ends the connection is as free as any other.
    db.ExecScript("ATTACH ':memory:' AS m; DETACH m");
}
