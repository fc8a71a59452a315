/*
 * Checks that running the same SQL text again on one connection acts like a fresh run. Values from
 * an earlier run must not leak into the next, a changed table must show its new columns, and
 * neither a run still open nor a failed one may disturb another run of that text.
 */
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

namespace {

class KeptStatements : public ::testing::Test {
protected:
    // The fixture is built anew for each test, and the table is created without IF NOT EXISTS, so
    // each test needs a folder without kept.db.
    KeptStatements() : db(DataFolder::Banco() + "kept.db") {
        db.ExecScript("CREATE TABLE t (id integer primary key, nome text, valor numeric(15,2))");
    }
    TConnection db;
};

} // namespace

TEST_F(KeptStatements, ARepeatedTextRebindsEveryRunAndAnOmittedValueIsNull) {
    const QString insert = "INSERT INTO t (id, nome, valor) VALUES (:id, :nome, :valor)";
    db.ExecSQL(insert, {{"id", 1}, {"nome", "um"}, {"valor", 1.5}});
    // Names may carry the colon and any letter case. No valor is given, so the row must get NULL
    // and not the 1.5 bound by the run before.
    db.ExecSQL(insert, {{":ID", 2}, {"Nome", "dois"}});
    TQuery query(&db, insert);
    for (int id = 3; id <= 4; ++id) {
        // The same query object is run twice with new values, given in another order than in the
        // statement: matching goes by name.
        query.ParamByName("valor", id * 10).ParamByName("id", id).ParamByName("nome", QString::number(id));
        EXPECT_EQ(query.ExecSQL(), 1);
    }

    query.Open("SELECT id, nome, valor FROM t ORDER BY id");
    const QList<QVariantList> expected = {
        {1, "um", 1.5}, {2, "dois", QVariant()}, {3, "3", 30}, {4, "4", 40}};
    ASSERT_EQ(query.RecordCount(), expected.size());
    for (const QVariantList& row : expected) {
        EXPECT_EQ(query.FieldByName("id").AsInteger(), row[0].toInt());
        EXPECT_EQ(query.FieldByName("nome").AsString(), row[1].toString());
        // Row 2 reads as 0 through AsFloat, so IsNull is checked as well to tell a missing value
        // from a real zero.
        EXPECT_EQ(query.FieldByName("valor").IsNull(), row[2].isNull());
        EXPECT_DOUBLE_EQ(query.FieldByName("valor").AsFloat(), row[2].toDouble());
        query.Next();
    }
    // The unknown name "outro" makes the call fail before a row is written, so the count stays at
    // 4.
    EXPECT_THROW(db.ExecSQL(insert, {{"id", 5}, {"outro", 1}}), Exception);
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM t").toInt(), 4);
}

TEST_F(KeptStatements, AKeptSelectSeesColumnsAddedSinceItsLastRun) {
    TQuery query(&db, "SELECT * FROM t");
    query.Open();
    EXPECT_EQ(query.FieldCount(), 3);
    db.ExecScript("ALTER TABLE t ADD COLUMN extra text DEFAULT 'x'; INSERT INTO t (id) VALUES (1)");
    // The query is opened again without setting its text, and the star must now expand to four
    // columns instead of the three seen before.
    query.Open();
    EXPECT_EQ(query.FieldNames(), QStringList({"id", "nome", "valor", "extra"}));
    EXPECT_EQ(query.FieldByName("extra").AsString(), "x");
}

TEST_F(KeptStatements, TheSameTextRunsAgainWhileItsFirstRunIsOpen) {
    db.ExecScript("INSERT INTO t (id, nome) VALUES (1, 'a'), (2, 'b')");
    const QString select = "SELECT nome FROM t WHERE id = :id";
    TQuery outer(&db, select);
    QString inner;
    // The handler runs while the outer query is still opening and uses the same text with id 2. If
    // both shared one set of values, the outer query would lose its row 'a'.
    outer.SetAfterOpen([&] { inner = db.ExecSQLScalar(select, {{"id", 2}}).toString(); });
    outer.ParamByName("id", 1).Open();
    EXPECT_EQ(outer.FieldByName("nome").AsString(), "a");
    EXPECT_EQ(inner, "b");
}

TEST_F(KeptStatements, AFailedRunLeavesTheStatementReadyForTheNext) {
    const QString insert = "INSERT INTO t (id, nome) VALUES (:id, :nome)";
    db.ExecSQL(insert, {{"id", 1}, {"nome", "a"}});
    // Id 1 is taken, so the run fails on the primary key. The next run with the same text must
    // work with its own values, which leaves "a,c" and no trace of 'b'.
    EXPECT_THROW(db.ExecSQL(insert, {{"id", 1}, {"nome", "b"}}), Exception);
    EXPECT_EQ(db.ExecSQL(insert, {{"id", 2}, {"nome", "c"}}), 1);
    EXPECT_EQ(db.ExecSQLScalar("SELECT group_concat(nome) FROM t").toString(), "a,c");
}
