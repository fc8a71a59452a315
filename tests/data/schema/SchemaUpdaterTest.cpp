/*
 * Runs AplicarAtualizacoes on small lists in a real SQLite file to see what is recorded, undone,
 * passed over and reported. The fixture pairs one connection with one list whose item 0 creates
 * the table of applied updates; a test appends items, applies the list and looks at the recorded
 * codes and the tables. A code is the item's position counted from 1, so the first item a test
 * adds is recorded as 2. The last test applies the real manager list from two threads to one new
 * file.
 */
#include "data/schema/SchemaUpdater.h"
#include "data/schema/SchemaUpdates.h"
#include "library/util/UpdateList.h"
#include "platform/db/Connection.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// A list whose first item creates the table of applied updates, like the company list.
class SchemaUpdater : public ::testing::Test {
protected:
    SchemaUpdater() : db(DataFolder::Banco() + "teste.db") {
        list.List().Add("Cria a tabela de atualizacoes", "2.0.0",
                        "CREATE TABLE atualizacoes (codigo INT PRIMARY KEY, data DATE, versao VARCHAR(12))");
    }
    // Hands back the stored item, so a test can switch it off in the same expression.
    TQKUpdateItem& Add(const QString& titulo, const QString& sql) {
        return list.List().Add(titulo, "3.0.1", sql);
    }
    // The walk starts at 1 because item 0 is passed separately to create the table, which is why
    // code 1 is not among the recorded ones.
    void Apply() { AplicarAtualizacoes(db, list.List(), 1, list.List()[0]); }
    // With no rows group_concat gives NULL; ifnull turns that into empty text.
    QString Recorded() {
        return db
            .ExecSQLScalar("SELECT ifnull(group_concat(codigo), '') FROM "
                           "(SELECT codigo FROM atualizacoes ORDER BY codigo)")
            .toString();
    }
    // Returns empty text when the walk succeeds, so a check for part of a message then fails as it
    // should.
    QString ApplyFailure() {
        try {
            Apply();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    TConnection db;
    TQKUpdateList list;
};

} // namespace

TEST_F(SchemaUpdater, AFailingUpdateStopsTheWalkAndIsReportedByTitle) {
    Add("Cria a tabela a", "CREATE TABLE a (x int)");
    // The first statement works and the second fails, so the absence of b afterwards shows that
    // the update is undone as a whole.
    Add("Copia para b", "CREATE TABLE b (x int); INSERT INTO b SELECT x FROM nada");
    Add("Exclui a tabela a", "DROP TABLE a");

    const QString message = ApplyFailure();
    EXPECT_TRUE(message.contains("Copia para b")) << message.toStdString();
    EXPECT_TRUE(message.contains("no such table: nada")) << message.toStdString();
    // The failed update left nothing behind, and the one after it never ran.
    EXPECT_EQ(Recorded(), "2");
    EXPECT_FALSE(db.TableExists("b"));
    EXPECT_TRUE(db.TableExists("a"));
    // The same connection is used again below, so the failure must have ended its transaction.
    EXPECT_FALSE(db.InTransaction());

    // Once the cause is gone, the next walk takes up where the last one stopped.
    db.ExecScript("CREATE TABLE nada (x int)");
    // Code 2 is already recorded and is passed over; 3 now finds its source table and 4 drops a.
    Apply();
    EXPECT_EQ(Recorded(), "2,3,4");
    EXPECT_FALSE(db.TableExists("a"));
}

TEST_F(SchemaUpdater, DisabledAndRecordedUpdatesArePassedOver) {
    Add("Cria a tabela a", "CREATE TABLE a (x int)");
    // A disabled item keeps its position: the next one is still code 4, and 3 stays unrecorded.
    Add("Desligada", "CREATE TABLE desligada (x int)").setEnabled(false);
    Add("Insere", "INSERT INTO a VALUES (1)");
    Apply();
    // The second walk must find nothing to do; had it run the insert again, a would hold two rows.
    Apply();
    EXPECT_EQ(Recorded(), "2,4");
    EXPECT_FALSE(db.TableExists("desligada"));
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM a").toInt(), 1);
    EXPECT_EQ(db.ExecSQLScalar("SELECT versao FROM atualizacoes WHERE codigo = 4").toString(), "3.0.1");

    // Forgetting a record runs that update again.
    db.ExecSQL("DELETE FROM atualizacoes WHERE codigo = 4");
    Apply();
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM a").toInt(), 2);
}

TEST_F(SchemaUpdater, AnUpdateWhoseEffectIsAlreadyThereCountsAsApplied) {
    // Run as they are, the first three updates would fail on the existing table, column and index.
    // The fourth is new work and shows that the walk carries on past them.
    db.ExecScript("CREATE TABLE a (x int, y text); CREATE INDEX ix ON a (x)");
    Add("Cria a tabela a", "CREATE TABLE a (x int)");
    Add("Adiciona y", "ALTER TABLE a ADD COLUMN y text;");
    Add("Cria ix", "CREATE INDEX ix ON a (x)");
    Add("Adiciona z", "ALTER TABLE a ADD COLUMN z text;");
    Apply();
    EXPECT_EQ(Recorded(), "2,3,4,5");
}

TEST_F(SchemaUpdater, StatementsThatCannotShareTheTransactionRunAroundIt) {
    Add("Cria pai e filho", "CREATE TABLE pai (id integer primary key); "
                            "CREATE TABLE filho (pai integer references pai (id));");
    Add("Reconstrói pai", "PRAGMA foreign_keys = OFF;\n"
                          "CREATE TABLE pai2 (id integer primary key, nome text);\n"
                          "INSERT INTO pai2 (id) SELECT id FROM pai;\n"
                          "DROP TABLE pai;\n"
                          "ALTER TABLE pai2 RENAME TO pai;\n"
                          "PRAGMA foreign_keys = ON;\n"
                          "VACUUM;");
    Add("Falha com as chaves desligadas", "PRAGMA foreign_keys = OFF; INSERT INTO nada VALUES (1)");
    // This VACUUM stands between two other statements, so it can be moved neither before nor after
    // the transaction.
    Add("Mistura", "CREATE TABLE m (x int); VACUUM; CREATE TABLE n (x int)");

    EXPECT_TRUE(ApplyFailure().contains("Falha com as chaves desligadas"));
    EXPECT_EQ(Recorded(), "2,3");
    // The two columns id and nome show that the rebuilt table has taken the old name.
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM pragma_table_info('pai')").toInt(), 2);
    // The failed update switched the keys off and has no statement to turn them on again; they
    // must be on all the same.
    EXPECT_EQ(db.ExecSQLScalar("PRAGMA foreign_keys").toInt(), 1);

    // Index 3 is the item that failed. With it disabled the walk gets as far as the mixed one,
    // which must fail without leaving m behind.
    list.List()[3].setEnabled(false);
    EXPECT_TRUE(ApplyFailure().contains("não pode ser executado dentro de uma transação"));
    EXPECT_FALSE(db.TableExists("m"));
}

TEST_F(SchemaUpdater, TheTableOfAppliedUpdatesIsCreatedOnceAndItsFailureReported) {
    Add("Cria a tabela a", "CREATE TABLE a (x int)");
    Apply();
    EXPECT_TRUE(db.TableExists("atualizacoes"));
    EXPECT_EQ(Recorded(), "2");

    TConnection other(DataFolder::Banco() + "outro.db");
    TQKUpdateList broken;
    // The statement breaks off after the bracket, so SQLite reports a syntax error.
    broken.List().Add("Cria a tabela de atualizacoes", "2.0.0", "CREATE TABLE atualizacoes (");
    try {
        AplicarAtualizacoes(other, broken.List(), 1, broken.List()[0]);
        // Reached when nothing was thrown.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("Cria a tabela de atualizacoes")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("outro.db")) << e.Message().toStdString();
    }
}

TEST(SchemaUpdaterRace, TwoConnectionsWalkingOneNewFileAtOnceBothSucceed) {
    // The manager's list, with the company's first item creating the table of applied updates.
    TQKUpdateList updates, company;
    PreencherAtualizacoes(updates, ManagerUpdates());
    PreencherAtualizacoes(company, CompanyUpdates());
    // This walk starts at 0, so each item of the manager list ends up as one row.
    const int expected = updates.List().Count();
    // Whether the two walks really collide is a matter of timing, so the race is repeated, each
    // round on its own file.
    for (int round = 0; round < 20; ++round) {
        const QString path = DataFolder::Banco() + QString("corrida%1.db").arg(round);
        std::atomic<int> ready{0};
        QStringList failures;
        std::mutex failuresLock;
        auto walk = [&] {
            try {
                TConnection db(path);
                // Counted after the connection is open, so that both threads leave the loop below
                // at about the same moment and meet on the empty file.
                ++ready;
                while (ready < 2) {
                }
                AplicarAtualizacoes(db, updates.List(), 0, company.List()[0]);
            } catch (const Exception& e) {
                const std::lock_guard lock(failuresLock);
                failures << e.Message();
            }
        };
        std::thread first(walk), second(walk);
        // Both threads use this round's locals by reference, so they must end before the round
        // does; after the joins the failures can be read without the lock.
        first.join();
        second.join();
        ASSERT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
        TConnection db(path);
        // Both walks report success, yet each update may be recorded just once.
        EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM atualizacoes").toInt(), expected);
    }
}
