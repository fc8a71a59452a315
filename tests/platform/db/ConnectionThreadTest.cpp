// A connection's statements from a thread other than its own are reported, with the database and the
// statement, and a deliberate hand-over moves the connection to the thread that adopts it.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/SoftAssert.h"

#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Records the failed checks instead of failing the test, for as long as it lives.
class FalhasRegistradas {
public:
    // SetObserver returns the observer it replaces, which is kept for the destructor. FMensagens
    // is declared before FAnterior, so the list already exists when the new observer is installed.
    FalhasRegistradas()
        : FAnterior(SoftAssert::SetObserver(
              [this](const char*, int, const QString& mensagem) { FMensagens << mensagem; })) {}
    // The installed observer holds this object's address, so it has to be taken out before the
    // object goes. Nested recorders must end in reverse order for the right one to come back.
    ~FalhasRegistradas() { SoftAssert::SetObserver(FAnterior); }
    const QStringList& Mensagens() const { return FMensagens; }

private:
    QStringList FMensagens;
    SoftAssert::TObserver FAnterior;
};

void EmOutraThread(const std::function<void()>& trabalho) {
    std::thread outra(trabalho);
    // Waiting here means the connection and the recorded messages are not used by two threads at
    // once, so the caller may read both straight afterwards.
    outra.join();
}

} // namespace

TEST(ConnectionThread, EveryKindOfStatementFromAnotherThreadIsReportedAndStillRuns) {
    TConnection db(DataFolder::Banco() + "dono.db");
    db.ExecScript("CREATE TABLE t (id integer primary key, nome text)");
    EXPECT_EQ(db.Owner(), QThread::currentThread());
    // Each entry pairs a way of running SQL with a piece of the statement that the report must
    // quote.
    const struct {
        const char* Nome;
        std::function<void()> Usar;
        const char* Trecho;
    } casos[] = {
        {"script", [&] { db.ExecScript("INSERT INTO t (nome) VALUES ('a')"); }, "INSERT INTO t (nome) VALUES ('a')"},
        {"comando", [&] { db.ExecSQL("UPDATE t SET nome = :nome", {{"nome", "b"}}); }, "UPDATE t SET nome"},
        {"valor", [&] { db.ExecSQLScalar("SELECT count(*) FROM t"); }, "SELECT count(*) FROM t"},
        {"consulta",
         [&] {
             TQuery query(&db, "SELECT nome FROM t");
             query.Open();
         },
         "SELECT nome FROM t"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        FalhasRegistradas falhas;
        EmOutraThread(caso.Usar);
        // Exactly one report per use: a query that is created and opened in the other thread must
        // not be reported twice.
        ASSERT_EQ(falhas.Mensagens().size(), 1);
        EXPECT_TRUE(falhas.Mensagens().first().contains("\"dono.db\"")) << falhas.Mensagens().first().toStdString();
        EXPECT_TRUE(falhas.Mensagens().first().contains(caso.Trecho)) << falhas.Mensagens().first().toStdString();
    }
    FalhasRegistradas falhas;
    // The owner's own statement adds no report, and the value "b" proves that the insert and the
    // update from the other thread really ran.
    EXPECT_EQ(db.ExecSQLScalar("SELECT nome FROM t").toString(), "b");
    EXPECT_TRUE(falhas.Mensagens().isEmpty());
}

TEST(ConnectionThread, AnAdoptedConnectionBelongsToItsNewThreadOnly) {
    TConnection db(DataFolder::Banco() + "entregue.db");
    db.ExecScript("CREATE TABLE t (id integer primary key)");
    FalhasRegistradas falhas;
    EmOutraThread([&] {
        // Adopt is called by the thread that takes the connection over, before its first
        // statement; both inserts then pass without a report.
        db.Adopt();
        db.ExecSQL("INSERT INTO t DEFAULT VALUES");
        db.ExecSQL("INSERT INTO t DEFAULT VALUES");
    });
    EXPECT_TRUE(falhas.Mensagens().isEmpty());
    // Ownership has moved, so the thread that created the connection is now the foreign one and
    // gets a report.
    db.ExecSQLScalar("SELECT count(*) FROM t");
    EXPECT_EQ(falhas.Mensagens().size(), 1);
    // Taking the connection back makes the next count silent: the total of reports stays at one.
    db.Adopt();
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM t").toInt(), 2);
    EXPECT_EQ(falhas.Mensagens().size(), 1);
}

TEST(ConnectionThread, EachThreadMayOpenAndUseItsOwnConnectionToTheSameFile) {
    const QString caminho = DataFolder::Banco() + "compartilhado.db";
    // This connection is closed at the end of the statement, so the threads below share just the
    // file.
    TConnection(caminho).ExecScript("CREATE TABLE t (id integer primary key)");
    FalhasRegistradas falhas;
    EmOutraThread([&] {
        // Created inside the thread, the connection belongs to it from the start and needs no
        // Adopt. It is closed before the main thread opens its own.
        TConnection propria(caminho);
        propria.ExecSQL("INSERT INTO t DEFAULT VALUES");
    });
    TConnection db(caminho);
    EXPECT_EQ(db.ExecSQLScalar("SELECT count(*) FROM t").toInt(), 1);
    EXPECT_TRUE(falhas.Mensagens().isEmpty());
}
