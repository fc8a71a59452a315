/*
 * Runs web-service workers against a simulated gateway and compares the two ends: the requests the
 * gateway recorded and the events the worker raised. Most tests set up a route's answer, create a
 * worker, fill its public fields, call post and wait until the QPointer to the worker turns null,
 * which shows that a single-job worker has ended and been freed. The main checks follow that wait,
 * so retries and events are already over by then. The reusable worker is kept alive between jobs,
 * so its test counts answers first and waits for the null pointer only after ending it.
 */
#include "server/uWebservice.h"
#include "tests/server/ServerTest.h"

#include <QBuffer>
#include <QPointer>
#include <atomic>

namespace {

class WebserviceTest : public ServerTest {
protected:
    // A single-job worker on the gateway, with counters of its events.
    QPointer<TWebservice> NovoTrabalho(bool comFalha = true) {
        // Nobody deletes this worker in the tests: it goes away when its job ends, and the
        // QPointer then reads null. The handlers capture the fixture, so a test has to wait for
        // that moment before it returns.
        QPointer<TWebservice> service = new TWebservice(true, FGateway.URL());
        service->OnExecuted = [this](TWebservice*, const QString& data) { Respostas << data; };
        // Left out for the test in which the worker, having no fail handler, shows a message box
        // instead.
        if (comFalha)
            service->OnFail = [this](TWebservice*) { ++Falhas; };
        return service;
    }

    QStringList Respostas;
    int Falhas = 0;
};

} // namespace

TEST_F(WebserviceTest, TwoFailuresThenAnAnswerDeliverTheAnswerOnce) {
    // Atomic, so the count holds even if the gateway runs the handler on another thread than the
    // test's.
    std::atomic<int> vezes = 0;
    FGateway.Handle("pedidos/consultar", [&](const TReceivedRequest&) {
        // The count goes up before the comparison: calls 1 and 2 get the 500 and call 3 gets the
        // 200. The checks below thus expect three requests, one answer, and no OnFail for the two
        // failures that were retried.
        return ++vezes <= 2 ? TRouteAnswer{500, "falha"} : TRouteAnswer{200, "[{\"NUM_PV\":\"1\"}]"};
    });
    QPointer<TWebservice> service = NovoTrabalho();
    service->post(FGateway.URL("pedidos/consultar"));

    ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
    EXPECT_EQ(Respostas, QStringList{"[{\"NUM_PV\":\"1\"}]"});
    EXPECT_EQ(Falhas, 0);
    EXPECT_EQ(FGateway.Requests("pedidos/consultar").size(), 3);
}

TEST_F(WebserviceTest, ThreeFailuresWithoutAFailHandlerShowTheMessageOnceAndDeliverNothing) {
    FGateway.Refuse("pedidos/consultar");
    QPointer<TWebservice> service = NovoTrabalho(false);
    service->post(FGateway.URL("pedidos/consultar"));

    ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
    // A list of exactly one text proves that the message comes once for the whole job, not once
    // for each of the three attempts counted below.
    EXPECT_EQ(FecharMensagens(), QStringList{"Falha na atualização. Verifique a conexão com a internet."});
    EXPECT_TRUE(Respostas.isEmpty());
    EXPECT_EQ(FGateway.Requests("pedidos/consultar").size(), 3);
}

TEST_F(WebserviceTest, ThreeFailuresWithAFailHandlerRunItWithoutAMessage) {
    // Built by hand instead of with NovoTrabalho because the gateway is not used: its address
    // stays empty and post gets a complete one, on the port PortaFechada supplies.
    QPointer<TWebservice> service = new TWebservice(true, QString());
    service->OnFail = [this](TWebservice*) { ++Falhas; };
    service->post(QString("http://127.0.0.1:%1/sistema/login").arg(PortaFechada()));

    ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
    // The handler runs once for the job, however many attempts came before it.
    EXPECT_EQ(Falhas, 1);
    EXPECT_TRUE(FecharMensagens().isEmpty());
}

TEST_F(WebserviceTest, ParametersTravelInTheQueryOrAsFormFieldsEachEncoded) {
    // Each case states what both places must hold, so a parameter sent in the wrong one fails too:
    // a GET expects an empty form field and a POST expects an empty query.
    struct TCaso {
        TWebservice::TMethod Method;
        QStringList Params;
        QString Query; // the raw query the server sees
        QString Campo; // a form field's decoded value
    };
    // Only the first "=" separates name from value: "obs=a&b=c" is the field obs with the value
    // "a&b=c", whose own signs become %26 and %3D. The "é" travels as its two UTF-8 bytes, %C3%A9,
    // and a space as %20.
    const TCaso casos[] = {
        {TWebservice::mtGet, {}, "", ""},
        {TWebservice::mtGet,
         {"cliente=José da Silva", "obs=a&b=c"},
         "cliente=Jos%C3%A9%20da%20Silva&obs=a%26b%3Dc",
         ""},
        {TWebservice::mtPost, {"cliente=José & filhos"}, "", "José & filhos"},
    };
    FGateway.Answer("clientes/listar", "[]");
    for (const TCaso& caso : casos) {
        // The cases share one gateway and one route, so without this the second case would find
        // two requests where one is expected.
        FGateway.ClearRequests();
        QPointer<TWebservice> service = NovoTrabalho();
        service->Method = caso.Method;
        service->Params = caso.Params;
        service->post(FGateway.URL("clientes/listar"));
        ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
        const QList<TReceivedRequest> recebidos = FGateway.Requests("clientes/listar");
        ASSERT_EQ(recebidos.size(), 1);
        // The recorded query is a list of decoded pairs. It is put together again in the order
        // received, with "&" before each pair but the first, to compare names, values and order in
        // one text.
        QString query;
        for (const auto& [nome, valor] : recebidos[0].Query)
            query +=
                (query.isEmpty() ? "" : "&") + UrlEncoding::Encode(nome) + "=" + UrlEncoding::Encode(valor);
        EXPECT_EQ(query, caso.Query);
        EXPECT_EQ(recebidos[0].FormValue("cliente"), caso.Campo);
        EXPECT_EQ(recebidos[0].Method, caso.Method == TWebservice::mtPost ? "POST" : "GET");
    }
}

// A posted field whose value is empty does not travel at all, whatever screen filled the list; a
// query string keeps its parameters as given.
TEST_F(WebserviceTest, EmptyFormFieldsAreNotPosted) {
    FGateway.Answer("visitas/listarvisitas", "[]");
    // Covers the ways a value can be missing or look missing: nothing after the "=", no "=" at
    // all, a zero and a lone space. The last two count as values.
    const QStringList params{"identific=R", "grupo=", "regiao=", "tipo=0", "semvalor", "obs= ", "inicio="};
    for (const TWebservice::TMethod metodo : {TWebservice::mtPost, TWebservice::mtGet}) {
        FGateway.ClearRequests();
        QPointer<TWebservice> service = NovoTrabalho();
        service->Method = metodo;
        service->Params = params;
        service->post(FGateway.URL("visitas/listarvisitas"));
        ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
        const QList<TReceivedRequest> recebidos = FGateway.Requests("visitas/listarvisitas");
        ASSERT_EQ(recebidos.size(), 1);
        // The same names are looked for where each method puts them: the form for a POST, the
        // query for a GET.
        const UrlEncoding::TFields& campos = metodo == TWebservice::mtPost ? recebidos[0].Form : recebidos[0].Query;
        QStringList nomes;
        for (const auto& [nome, valor] : campos)
            nomes << nome;
        if (metodo == TWebservice::mtPost) {
            EXPECT_EQ(nomes, (QStringList{"identific", "tipo", "obs"}));
            // The space arrives as %20, so values are not trimmed before the test for emptiness.
            EXPECT_EQ(recebidos[0].Body, "identific=R&tipo=0&obs=%20");
        } else {
            EXPECT_EQ(nomes, (QStringList{"identific", "grupo", "regiao", "tipo", "semvalor", "obs", "inicio"}));
        }
    }
}

TEST_F(WebserviceTest, TheDownloadAddressMovesTheCompanyKeyIntoTheQuery) {
    // The key's segment leaves the path and the rest stays, index.php included. A gateway address
    // without a key gives a link with no query string at all.
    const struct {
        QString Gateway;
        QString Link;
    } casos[] = {
        {"http://h/ws/chaveconfig/ABC/", "http://h/ws/arquivos/download.php?chaveconfig=ABC"},
        {"http://h/index.php/chaveconfig/K9/", "http://h/index.php/arquivos/download.php?chaveconfig=K9"},
        {"http://h/ws/", "http://h/ws/arquivos/download.php"},
    };
    for (const auto& caso : casos) {
        // This worker can live on the stack because no job is posted; a single-job worker that has
        // run is freed on its own.
        TWebservice service(true, caso.Gateway);
        EXPECT_EQ(service.DownloadLink(), caso.Link) << caso.Gateway.toStdString();
    }
}

TEST_F(WebserviceTest, FilesNamedByTheAnswerAreFetchedInOrder) {
    FGateway.Answer("referencias/listar", "[{\"ID\":\"10\"},{\"ID\":\"11\"}]");
    FGateway.Handle("arquivos/download.php", [](const TReceivedRequest& request) {
        // The content repeats the requested id, so a file stored under the wrong entry would show.
        return TRouteAnswer{200, ("foto " + request.QueryValue("id")).toUtf8(), "image/jpeg"};
    });
    QPointer<TWebservice> service = new TWebservice(true, FGateway.URL("ws/chaveconfig/EMPRESA1/"));
    // DownloadID names the field of the answer that identifies each file, and DownloadType travels
    // as the "arquivo" parameter. The row with ID 10 thus asks for id=10 and arquivo=3 and ends as
    // "10:3:foto 10".
    service->DownloadID = "ID";
    service->DownloadType = "3";
    QStringList arquivos;
    // The list is read inside the event because the worker, which holds it, is gone once the wait
    // below ends. Both files must already be there when OnExecuted runs.
    service->OnExecuted = [&](TWebservice* sender, const QString&) {
        for (const auto& download : sender->DownloadList())
            arquivos << download->FFileName + ":" + download->FTipo + ":" + download->Stream().data();
    };
    service->post(FGateway.URL("referencias/listar"));

    ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
    EXPECT_EQ(arquivos, (QStringList{"10:3:foto 10", "11:3:foto 11"}));
    const QList<TReceivedRequest> pedidos = FGateway.Requests("arquivos/download.php");
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].Path, "/ws/arquivos/download.php");
    EXPECT_EQ(pedidos[0].QueryValue("chaveconfig"), "EMPRESA1");
    EXPECT_EQ(pedidos[0].QueryValue("arquivo"), "3");
}

TEST_F(WebserviceTest, AnEmptyFileListStillDeliversTheAnswer) {
    FGateway.Answer("referencias/listar", "[]");
    QPointer<TWebservice> service = NovoTrabalho();
    service->DownloadID = "ID";
    // Starts at a value the test cannot expect, so the check for 0 fails if the event never runs.
    size_t arquivos = 99;
    service->OnExecuted = [&](TWebservice* sender, const QString& data) {
        arquivos = sender->DownloadList().size();
        Respostas << data;
    };
    service->post(FGateway.URL("referencias/listar"));

    ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
    EXPECT_EQ(Respostas, QStringList{"[]"});
    EXPECT_EQ(arquivos, 0u);
}

TEST_F(WebserviceTest, AReusableWorkerTakesJobsUntilItIsEnded) {
    QPointer<TWebservice> service = new TWebservice(true, FGateway.URL());
    // Keeps the worker alive after an answer, which is why the first wait counts answers instead
    // of watching the pointer.
    service->SimpleTask = false;
    FGateway.Answer("a", "1");
    FGateway.Answer("b", "2");
    service->OnExecuted = [&](TWebservice* sender, const QString& data) {
        Respostas << data;
        // The second job starts from within the first one's event: "a" answers "1", which posts
        // "b", which answers "2". Clear comes first and the handler is set after it; the new
        // handler only records, so the chain stops there.
        if (data == "1") {
            sender->Clear(FGateway.URL());
            sender->OnExecuted = [&](TWebservice*, const QString& d) { Respostas << d; };
            sender->post(FGateway.URL("b"));
        }
    };
    service->post(FGateway.URL("a"));
    ASSERT_TRUE(EsperarAte([&] { return Respostas.size() == 2; }));
    EXPECT_EQ(Respostas, (QStringList{"1", "2"}));

    // Ended while waiting: no request and no event.
    FGateway.ClearRequests();
    service->Finalizar();
    ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
    EXPECT_TRUE(FGateway.Requests().isEmpty());
    EXPECT_EQ(Respostas.size(), 2);
}

TEST_F(WebserviceTest, EventsDoNotReachAReceiverThatIsGone) {
    FGateway.Answer("clientes/listar", "[]");
    // Holds the answer back so that the receiver is destroyed while the request is still under
    // way.
    FGateway.Stall("clientes/listar", 100);
    auto tela = std::make_unique<QObject>();
    QPointer<TWebservice> service = NovoTrabalho();
    service->setReceiver(tela.get());
    service->post(FGateway.URL("clientes/listar"));
    tela.reset();

    ASSERT_TRUE(EsperarAte([&] { return service.isNull(); }));
    EXPECT_TRUE(Respostas.isEmpty());
    // Losing the receiver silences the events but does not cancel the job: the request is still
    // made and the worker still freed.
    EXPECT_EQ(FGateway.Requests("clientes/listar").size(), 1);
}
