/*
 * Checks that write transactions from several connections to one database file queue up instead of
 * failing, and that read transactions nest inside them. Each test gets its path from SharedFile
 * and opens its own connections on it, so the locking under test is the one between connections.
 * The rows are the evidence: exact counts show which transactions were committed, rolled back or
 * not yet visible.
 */
#include "platform/db/Transaction.h"
#include "platform/db/Connection.h"
#include "platform/db/ReadTransaction.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QMutex>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString LockedMessage =
    "O banco de dados está bloqueado por outra operação em andamento. Tente novamente em instantes.";

QString SharedFile() {
    const QString path = DataFolder::Banco() + "concorrencia.db";
    // The temporary connection is gone at the end of this statement, before a test opens its own.
    // Existing rows are kept, so the exact counts below need a file that starts with an empty
    // table.
    TConnection(path).ExecScript("CREATE TABLE IF NOT EXISTS item (id integer primary key, dono int, n int)");
    return path;
}

} // namespace

TEST(TransactionConcurrency, TwoThreadsReadingThenWritingAllCommit) {
    const QString path = SharedFile();
    std::atomic<int> committed{0};
    QStringList failures;
    QMutex failuresLock;
    const auto writer = [&](int owner) {
        TConnection db(path);
        for (int i = 0; i < 100; ++i) {
            try {
                // The transaction must take the write lock before the count is read. In SQLite, a
                // transaction that reads first and asks for the lock later can fail at once when
                // another connection has written in between.
                TTransaction transaction(db);
                const int count =
                    db.ExecSQLScalar("SELECT count(*) FROM item WHERE dono = :dono", {{"dono", owner}})
                        .toInt();
                db.ExecSQL("INSERT INTO item (dono, n) VALUES (:dono, :n)", {{"dono", owner}, {"n", count}});
                transaction.Commit();
                ++committed;
            } catch (const Exception& e) {
                QMutexLocker lock(&failuresLock);
                failures << e.Message();
            }
        }
    };
    std::unique_ptr<QThread> first(QThread::create(writer, 1));
    std::unique_ptr<QThread> second(QThread::create(writer, 2));
    first->start();
    second->start();
    ASSERT_TRUE(first->wait(60000));
    ASSERT_TRUE(second->wait(60000));

    // Two threads of 100 rounds each. A lost round shows here together with the messages gathered
    // under the mutex.
    EXPECT_EQ(committed, 200) << failures.join('\n').toStdString();
    TConnection db(path);
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM item").toInt(), 200);
    // Each read saw every earlier row of its own thread.
    EXPECT_EQ(db.ExecSQLScalar("SELECT max(n) FROM item WHERE dono = 2").toInt(), 99);
}

TEST(TransactionConcurrency, AWriterHeldPastTheBusyTimeoutIsReportedInPortuguese) {
    const QString path = SharedFile();
    TConnection holder(path);
    TTransaction held(holder);
    holder.ExecSQL("INSERT INTO item (dono, n) VALUES (1, 1)");

    TConnection waiter(path);
    // Shortens the wait for the lock to 50 ms, so the refusal comes quickly.
    waiter.ExecScript("PRAGMA busy_timeout = 50");
    try {
        TTransaction transaction(waiter);
        FAIL() << "the second writer began while the first held the lock";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), LockedMessage);
    }
    EXPECT_FALSE(waiter.InTransaction());

    // Readers outside a transaction still see the last committed state meanwhile.
    EXPECT_EQ(waiter.ExecSQLScalar("SELECT count(*) FROM item").toInt(), 0);
    held.Commit();
    EXPECT_EQ(waiter.ExecSQLScalar("SELECT count(*) FROM item").toInt(), 1);
}

TEST(ReadTransaction, HoldsItsOwnReadsTogetherAndLeavesAnOuterTransactionToItsOwner) {
    TConnection db(SharedFile());
    {
        const TReadTransaction leitura(db);
        EXPECT_TRUE(db.InTransaction());
        EXPECT_GE(db.ExecSQLScalar("SELECT count(*) FROM item").toInt(), 0);
    }
    EXPECT_FALSE(db.InTransaction());

    TTransaction escrita(db);
    // Owner 99 marks the row of this test. The inner read must see it uncommitted, and the
    // rollback must still remove it, which proves the inner scope did not commit.
    db.ExecSQL("INSERT INTO item (dono, n) VALUES (99, 1)");
    {
        const TReadTransaction leitura(db);
        EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM item WHERE dono = 99").toInt(), 1);
    }
    ASSERT_TRUE(db.InTransaction());
    escrita.Rollback();
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM item WHERE dono = 99").toInt(), 0);
}
