/*
 * Checks the splitting of a script into single statements and the life cycle of TDBConnection,
 * which opens when first needed and calls its handlers around connecting and disconnecting.
 */
#include "platform/db/SQLScript.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

TEST(SQLScript, SplitsWhereSQLiteEndsAStatement) {
    // Semicolons inside quotes, comments or a trigger body do not end a statement. Comments around
    // statements, empty statements and the closing semicolon are dropped.
    const QStringList statements =
        SplitSQLScript("PRAGMA foreign_keys = OFF;\n"
                       "INSERT INTO t VALUES ('a;b', \"c;\"); -- x; y\n"
                       ";  ;\n"
                       "CREATE TRIGGER g AFTER INSERT ON t BEGIN DELETE FROM u; END;\n"
                       "/* fim; */ VACUUM");
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], "PRAGMA foreign_keys = OFF");
    EXPECT_EQ(statements[1], "INSERT INTO t VALUES ('a;b', \"c;\")");
    EXPECT_EQ(statements[2], "CREATE TRIGGER g AFTER INSERT ON t BEGIN DELETE FROM u; END");
    EXPECT_EQ(statements[3], "VACUUM");
    EXPECT_TRUE(SplitSQLScript(" ; \n").isEmpty());
}

TEST(DBConnection, OpensOnDemandAndClosesAgainWhenAfterConnectFails) {
    TDBConnection conn;
    int befores = 0, closes = 0;
    bool fail = true;
    conn.BeforeConnect = [&] {
        // The file name is set here, so this handler has to run before the file is opened.
        ++befores;
        conn.setDatabase(DataFolder::Banco() + "a.db");
    };
    conn.AfterConnect = [&](TConnection& db) {
        // IF NOT EXISTS is needed because this runs again on the same file at each connect.
        db.ExecScript("CREATE TABLE IF NOT EXISTS t (x int)");
        if (fail)
            throw Exception("falhou");
    };
    conn.BeforeDisconnect = [&] {
        ++closes;
        EXPECT_TRUE(conn.Connected());
    };
    EXPECT_THROW(conn.Open(), Exception);
    EXPECT_FALSE(conn.Connected());

    fail = false;
    conn.Connection().ExecSQL("INSERT INTO t VALUES (1)");
    EXPECT_TRUE(conn.Connected());
    conn.Open(); // already open: no second connect
    EXPECT_EQ(befores, 2);
    conn.Close();
    conn.Close();
    EXPECT_FALSE(conn.Connected());
    // One close follows the failed AfterConnect and one the first Close; the second Close finds
    // nothing open.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(conn.Connection().ExecSQLScalar("SELECT count(*) FROM t").toInt(), 1);

    TDBConnection unnamed;
    EXPECT_THROW(unnamed.Open(), Exception);
}
