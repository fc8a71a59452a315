/*
 * Drives the paged query client against the simulated gateway: a count request first, then one
 * list request for each page. The fixture's callbacks gather counts, pages and failures, and the
 * tests wait on those collections because the answers arrive after run has returned. What the
 * client asked for is checked separately, from the requests the gateway recorded.
 */
#include "server/uConsulta.h"
#include "tests/server/ServerTest.h"

namespace {

class ConsultaTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        FConsulta = std::make_unique<TConsulta>(FGateway.URL("ws/chaveconfig/EMPRESA1/"));
        FConsulta->setMethod("clientes");
        FConsulta->CountParams = {"repres=7"};
        FConsulta->PageParams = {"repres=7"};
        FConsulta->Sessao = "S1";
        FConsulta->OnCountExecute = [this](TConsulta*, int count, const QString&) { Contagens << count; };
        FConsulta->OnPageLoaded = [this](TConsulta*, const QString& data) { Paginas << data; };
        FConsulta->OnFail = [this](TConsulta*) { ++Falhas; };
    }
    void TearDown() override {
        // The client's callbacks capture this fixture, so it is freed before the rest is taken
        // down.
        FConsulta.reset();
        ServerTest::TearDown();
    }

    // Pages of a list of `total` records: each the requested slice of [{"N":0},{"N":1},...].
    void ServirLista(int total) {
        FGateway.Answer("clientes/contar", QString("{\"REGISTROS\":%1}").arg(total).toUtf8());
        FGateway.Handle("clientes/listar", [total](const TReceivedRequest& request) {
            const int offset = request.QueryValue("offset").toInt();
            const int size = request.QueryValue("pageSize").toInt();
            QStringList itens;
            // The end is cut at the total: with 25 records, offset 20 and size 10 give records 20
            // to 24. An offset at or past the total gives an empty list.
            for (int n = offset; n < std::min(total, offset + size); ++n)
                itens << QString("{\"N\":%1}").arg(n);
            return TRouteAnswer{200, ("[" + itens.join(',') + "]").toUtf8()};
        });
    }

    // The offsets in the order the gateway recorded the requests, so a comparison checks the
    // sequence of pages as well as their number.
    QList<int> Offsets() const {
        QList<int> offsets;
        for (const TReceivedRequest& request : FGateway.Requests("clientes/listar"))
            offsets << request.QueryValue("offset").toInt();
        return offsets;
    }

    std::unique_ptr<TConsulta> FConsulta;
    QList<int> Contagens;
    QStringList Paginas;
    int Falhas = 0;
};

} // namespace

TEST_F(ConsultaTest, ACountOfTwentyFiveInPagesOfTenAsksThreePages) {
    ServirLista(25);
    FConsulta->run(10);

    ASSERT_TRUE(EsperarAte([&] { return Paginas.size() == 3; }));
    EXPECT_EQ(Contagens, QList<int>{25});
    // The last page is asked for with the full size of 10 although only 5 records remain;
    // RecordLoaded then adds up 10 + 10 + 5.
    EXPECT_EQ(Offsets(), (QList<int>{0, 10, 20}));
    EXPECT_EQ(FConsulta->RecordLoaded(), 25);
    const TReceivedRequest primeira = FGateway.Requests("clientes/listar").first();
    EXPECT_EQ(primeira.Path, "/ws/chaveconfig/EMPRESA1/clientes/listar");
    EXPECT_EQ(primeira.QueryValue("repres"), "7");
    EXPECT_EQ(primeira.QueryValue("sessao"), "S1");
    EXPECT_EQ(primeira.QueryValue("pageSize"), "10");
    EXPECT_EQ(FGateway.Requests("clientes/contar").first().QueryValue("sessao"), "S1");
    EXPECT_EQ(Falhas, 0);
}

TEST_F(ConsultaTest, ACountOfZeroGivesOneEmptyPageWithoutAskingForIt) {
    ServirLista(0);
    FConsulta->run(10);

    ASSERT_TRUE(EsperarAte([&] { return !Paginas.isEmpty(); }));
    // The empty list comes from the client itself, as the gateway saw no list request.
    EXPECT_EQ(Paginas, QStringList{"[]"});
    EXPECT_TRUE(FGateway.Requests("clientes/listar").isEmpty());
}

TEST_F(ConsultaTest, UnreadableAnswersAndAListThatStopsShortEndInFailure) {
    const struct {
        QByteArray Contagem;
        QByteArray Pagina;
    } casos[] = {
        {"{\"TOTAL\":3}", "[]"},      // no record count
        {"<html>erro</html>", "[]"},  // not JSON
        {"{\"REGISTROS\":3}", "{}"},  // a page that is no list
        {"{\"REGISTROS\":30}", "[]"}, // fewer records than counted, then nothing
    };
    // One client goes through all the cases, so it must be able to run again after a failure. The
    // counter starts from 0 each time because the wait looks for exactly one failure.
    for (const auto& caso : casos) {
        Falhas = 0;
        FGateway.Answer("clientes/contar", caso.Contagem);
        FGateway.Answer("clientes/listar", caso.Pagina);
        FConsulta->run(10);
        EXPECT_TRUE(EsperarAte([&] { return Falhas == 1; })) << caso.Contagem.toStdString();
    }
}

TEST_F(ConsultaTest, TheSessionComesFromTheGatewayAndTheInitialRequestRunsFirst) {
    ServirLista(1);
    FGateway.Answer("clientes/preparar", "{}");
    FConsulta->MethodInit = "preparar";
    FConsulta->RunInit = true;
    FConsulta->InitParams = {"ano=2024"};
    // With the session empty, the run has to wait for the log-in, so it is started from OnLogin.
    FConsulta->Sessao.clear();
    FConsulta->OnLogin = [this](TWebservice*) { FConsulta->run(5); };
    FConsulta->Login();

    ASSERT_TRUE(EsperarAte([&] { return Paginas.size() == 1; }));
    EXPECT_EQ(FConsulta->Sessao, "3f2a9c1e-SESSAO-TESTE");
    const QList<TReceivedRequest> todos = FGateway.Requests();
    // Log-in, preparar, contar and one listar, since a single record fits in a page of 5. The
    // order matters: preparar must reach the gateway before the count.
    ASSERT_EQ(todos.size(), 4);
    EXPECT_TRUE(todos[1].Path.endsWith("clientes/preparar"));
    EXPECT_EQ(todos[1].QueryValue("ano"), "2024");
    EXPECT_TRUE(todos[2].Path.endsWith("clientes/contar"));
}

TEST_F(ConsultaTest, AClientFreedWhileItsRequestRunsReceivesNothing) {
    ServirLista(5);
    // The count is held back for 100 ms, so the client is freed while its request is still
    // pending.
    FGateway.Stall("clientes/contar", 100);
    FConsulta->run(10);
    FConsulta.reset();
    // The condition is never true, so this waits the full 300 ms, long enough for the delayed
    // answer to arrive and show up if it were still delivered.
    EsperarAte([] { return false; }, 300);
    EXPECT_TRUE(Contagens.isEmpty());
    EXPECT_TRUE(FGateway.Requests("clientes/listar").isEmpty());
}
