/*
 * Exercises the HTTP client against simulated servers and proxies on the local machine: encoding
 * of forms and uploads, time-outs, cancelling, proxy credentials, progress reports and error
 * messages. A test scripts the server's behaviour for a route, runs an exchange, then checks both
 * the answer and what the server recorded. Expected failures go through FailureOf, which hands
 * back the exception so that its kind and its Portuguese message can be compared. Time bounds are
 * kept well apart from the scripted delays, so that they tell which limit ended the exchange.
 */
#include "HTTPFailure.h"
#include "platform/net/HTTPCancel.h"
#include "platform/net/NetHTTPException.h"
#include "platform/net/NetHTTPRequest.h"
#include "tools/simulated_servers/SimulatedProxy.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Every test gets a fresh server, client and request. FRequest keeps the address of FClient, so it
// is declared after it and destroyed before it.
class NetHTTPClient : public ::testing::Test {
protected:
    TSimulatedServer FServer{TSimulatedServer::TService::CentralService};
    TNetHTTPClient FClient;
    TNetHTTPRequest FRequest{&FClient};
};

} // namespace

TEST_F(NetHTTPClient, PostsFormFieldsAndGetsWithQueryEachValueEncodedOnItsOwn) {
    // The password holds the characters that form encoding gives a meaning to (&, =, + and space)
    // and a letter outside ASCII. If the client joined the raw text, the server would split it
    // into more fields or read the plus as a space.
    const THTTPResponse login = FRequest.Post(FServer.URL("login/validateuser"),
                                              {{"cnpj", "11222333000181"}, {"senha", "a&b=c+d é"}});
    EXPECT_EQ(login.StatusCode, 200);
    EXPECT_TRUE(login.ContentAsString().contains("\"TOKEN\""));
    EXPECT_TRUE(login.Header("content-type").startsWith("application/json"));

    FServer.Answer("consulta", "[]");
    // The address already has a query, so the two fields must be added to it rather than start a
    // second one. The empty value must still arrive as a field.
    FRequest.Get(FServer.URL("ws/chaveconfig/K1/consulta?fixo=1"), {{"filtro", "x&y=z"}, {"vazio", ""}});

    const auto posted = FServer.Requests("login/validateuser");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].Method, "POST");
    EXPECT_EQ(posted[0].Form, (UrlEncoding::TFields{{"cnpj", "11222333000181"}, {"senha", "a&b=c+d é"}}));
    const auto got = FServer.Requests("consulta");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Path, "/ws/chaveconfig/K1/consulta");
    EXPECT_EQ(got[0].Query, (UrlEncoding::TFields{{"fixo", "1"}, {"filtro", "x&y=z"}, {"vazio", ""}}));
}

TEST_F(NetHTTPClient, MultipartUploadKeepsTheFileBytesIntact) {
    QByteArray bytes;
    // Every byte value occurs 16 times, zero and line breaks included. The text added afterwards
    // looks like a multipart delimiter, so an upload cut at a zero byte or at a false delimiter
    // would not compare equal.
    for (int i = 0; i < 4096; ++i)
        bytes += char(i % 256);
    bytes += "\r\n--boundary\r\n";
    FServer.Answer("upload", "{\"ok\":true}");
    FRequest.Post(FServer.URL("upload"), {{"cnpj", "123"}, {"nome", "Ação \"x\""}},
                  {{"arquivo", "banco.db", bytes, "application/octet-stream"}});

    const auto received = FServer.Requests("upload");
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].Header("Content-Type").startsWith("multipart/form-data"));
    EXPECT_EQ(received[0].FormValue("cnpj"), "123");
    EXPECT_EQ(received[0].FormValue("nome"), "Ação \"x\"");
    ASSERT_EQ(received[0].Files.size(), 1);
    EXPECT_EQ(received[0].Files[0].FieldName, "arquivo");
    EXPECT_EQ(received[0].Files[0].FileName, "banco.db");
    EXPECT_EQ(received[0].Files[0].Data, bytes);
}

TEST_F(NetHTTPClient, AStalledAnswerFailsAfterTheResponseTimeout) {
    // The server stays silent for 3000 ms and the client allows 300. An exchange that ends before
    // 2000 ms was therefore ended by the client and not by the late answer. The lower bound of 250
    // leaves room for a timer that fires a little early.
    FServer.Stall("login/validateuser", 3000);
    FClient.SetResponseTimeout(300);
    QElapsedTimer clock;
    clock.start();
    const auto failure = FailureOf([&] {
        FRequest.Post(FServer.URL("login/validateuser"), {{"cnpj", "1"}});
    });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::ResponseTimeout);
    EXPECT_EQ(failure.Message(),
              QString("Tempo esgotado aguardando a resposta de 127.0.0.1:%1.").arg(FServer.Port()));
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 2000);

    // An answer slower than the silence allowed only between its bytes still arrives.
    FServer.Stall("login/validateuser", 100);
    // The same client is used again, so this also shows that a time-out leaves it fit for the next
    // exchange.
    EXPECT_EQ(FRequest.Post(FServer.URL("login/validateuser"), {}).StatusCode, 200);
}

TEST_F(NetHTTPClient, AnAnswerDeadlineEndsAnAnswerThatNeverFallsSilent) {
    // About a hundred bytes, one every 20 ms: two seconds, never silent for the second allowed (a wide
    // margin, so that a loaded machine's late timer does not look like silence).
    FServer.Answer("login/validateuser", "{\"TOKEN\":1}");
    FServer.Dribble("login/validateuser", 20, 1);
    FClient.SetResponseTimeout(1000);
    const struct {
        // In milliseconds for the whole answer; 0 sets no deadline.
        int Deadline;
        bool Arrives;
    } cases[] = {{0, true}, {5000, true}, {200, false}};
    // The full answer takes about two seconds, so 5000 lets it through, while 200 ends it after
    // some ten bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Deadline);
        THTTPRequest request;
        request.Method = "POST";
        request.URL = FServer.URL("login/validateuser");
        request.AnswerDeadline = c.Deadline;
        QElapsedTimer clock;
        clock.start();
        if (c.Arrives) {
            EXPECT_EQ(FRequest.Execute(request).Body, "{\"TOKEN\":1}");
            // Taking longer in all than the response timeout of 1000 ms, and still succeeding,
            // shows that the timeout measures silence and starts again with each byte.
            EXPECT_GE(clock.elapsed(), 1000) << "the answer came in pieces";
            continue;
        }
        const auto failure = FailureOf([&] { FRequest.Execute(request); });
        EXPECT_EQ(failure.Kind(), TNetHTTPError::ResponseTimeout);
        EXPECT_EQ(failure.Message(),
                  QString("Tempo esgotado aguardando a resposta de 127.0.0.1:%1.").arg(FServer.Port()));
        // The deadline is 200 ms. The upper bound lies below the two seconds of the full answer,
        // so waiting for all of it would fail here.
        EXPECT_GE(clock.elapsed(), 180);
        EXPECT_LT(clock.elapsed(), 1500);
    }
}

namespace {

// A listening socket whose backlog is full, which leaves new connections unanswered.
class TFullBacklog final {
public:
    TFullBacklog() {
        FListener = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one at bind, and getsockname reads it
        // back afterwards.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The shortest queue the system grants. Nothing ever calls accept, so connections that
        // enter the queue stay there.
        EXPECT_EQ(listen(FListener, 0), 0);
        socklen_t length = sizeof address;
        getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        // The queue may hold more than its nominal length, so three connections are tried. The
        // result of each wait is ignored, because the later ones are expected to get no answer;
        // together they cost up to 600 ms.
        for (int i = 0; i < 3; ++i) {
            FFillers.push_back(std::make_unique<QTcpSocket>());
            FFillers.back()->connectToHost(QHostAddress::LocalHost, FPort);
            FFillers.back()->waitForConnected(200);
        }
    }
    ~TFullBacklog() { close(FListener); }
    // A copy would close the same descriptor a second time.
    TFullBacklog(const TFullBacklog&) = delete;
    TFullBacklog& operator=(const TFullBacklog&) = delete;

    quint16 Port() const { return FPort; }

private:
    int FListener = -1;
    quint16 FPort = 0;
    // Kept open for the life of the object, since they are what occupies the queue.
    std::vector<std::unique_ptr<QTcpSocket>> FFillers;
};

} // namespace

TEST_F(NetHTTPClient, NoConnectionWithinTheConnectionTimeoutFails) {
    const TFullBacklog backlog;
    const quint16 port = backlog.Port();
    FClient.SetConnectionTimeout(300);
    // Started after the backlog is built, so the waits spent filling it do not count against the
    // bound.
    QElapsedTimer clock;
    clock.start();
    const auto failure = FailureOf([&] { FRequest.Get(QString("http://127.0.0.1:%1/x").arg(port)); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::ConnectionTimeout);
    EXPECT_EQ(failure.Message(), QString("Tempo esgotado ao conectar com 127.0.0.1:%1.").arg(port));
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(NetHTTPClient, AnotherThreadsCancelEndsAnExchangeWhereverItWaits) {
    // The time-outs are a minute long: only the cancel can end these exchanges within the bound.
    const TFullBacklog backlog;
    FServer.Silence("sistema/login");
    const struct {
        const char* Where;
        QString URL;
        bool CancelledFirst;
        int Requests; // that reach the server
    } cases[] = {
        {"waiting for the answer", FServer.URL("sistema/login"), false, 1},
        {"waiting for the connection", QString("http://127.0.0.1:%1/x").arg(backlog.Port()), false, 0},
        {"before the exchange starts", FServer.URL("sistema/login"), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where);
        FServer.ClearRequests();
        // Shared by this thread, which cancels, and the worker's client, which watches it. Shared
        // ownership keeps it alive for both.
        auto cancel = std::make_shared<THTTPCancel>();
        if (c.CancelledFirst)
            cancel->Cancel();
        // Written by the worker and read only after wait has returned, so it needs no lock.
        std::optional<ENetHTTPException> failure;
        std::atomic<bool> started = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            // The client is built inside the worker because Qt's network objects belong to the
            // thread that creates them.
            TNetHTTPClient client;
            client.Cancel = cancel;
            TNetHTTPRequest request(&client);
            started = true;
            failure = FailureOf([&] { request.Get(c.URL); });
        }));
        worker->start();
        QElapsedTimer clock;
        clock.start();
        // Where a request must reach the server, its arrival shows that the exchange is now
        // waiting for the answer. The other cases have no such sign, so only the start of the
        // worker is awaited.
        while (!started || (c.Requests > 0 && FServer.Requests().size() < c.Requests))
            QThread::msleep(5);
        // Gives the worker time to go from setting the flag to the wait that the case is about.
        QThread::msleep(100);
        // In the case cancelled beforehand this is a second call, which must change nothing.
        cancel->Cancel();
        ASSERT_TRUE(worker->wait(10000)) << "the exchange went on after its cancel";
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->Kind(), TNetHTTPError::Aborted);
        EXPECT_EQ(failure->Message(), "Transferência cancelada.");
        // The request list is emptied for each case. Zero in the case cancelled beforehand shows
        // that the exchange stopped before sending anything.
        EXPECT_EQ(FServer.Requests().size(), c.Requests);
    }
}

TEST_F(NetHTTPClient, RefusedDroppedAndErrorAnswersRaisePortugueseMessages) {
    const quint16 closed = PortWhereNothingListens();
    QElapsedTimer clock;
    clock.start();
    auto failure =
        FailureOf([&] { FRequest.Get(QString("http://127.0.0.1:%1/login/validateuser").arg(closed)); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::ConnectionRefused);
    EXPECT_EQ(failure.Message(),
              QString("Não foi possível conectar com 127.0.0.1:%1: conexão recusada.").arg(closed));
    // A refusal is known at once, so a longer time would mean that the client had waited for a
    // time-out.
    EXPECT_LT(clock.elapsed(), 1000);

    // Closed without a byte of answer, which is a dropped connection. Further down, the same close
    // after part of the body counts as an invalid answer, because an answer had begun.
    FServer.Drop("login/validateuser");
    failure = FailureOf([&] { FRequest.Post(FServer.URL("login/validateuser"), {{"cnpj", "1"}}); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::ConnectionDropped);
    EXPECT_EQ(failure.Message(),
              QString("A conexão com 127.0.0.1:%1 foi encerrada antes de a resposta chegar por completo.")
                  .arg(FServer.Port()));
    // Cut off half-way through the body it announced.
    FServer.Drop("login/validateuser", "{\"TOKEN\":");
    failure = FailureOf([&] { FRequest.Post(FServer.URL("login/validateuser"), {{"cnpj", "1"}}); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::InvalidResponse);
    EXPECT_EQ(failure.Message(), "Resposta do servidor incompleta ou inválida");

    FServer.Refuse("login/validateuser", 503, "{\"erro\":\"manutenção\"}");
    failure = FailureOf([&] { FRequest.Post(FServer.URL("login/validateuser"), {}); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::HttpStatus);
    // The status and the body travel in the exception, so the caller can still read the server's
    // own explanation.
    EXPECT_EQ(failure.StatusCode(), 503);
    EXPECT_EQ(failure.Body(), "{\"erro\":\"manutenção\"}");
    EXPECT_TRUE(failure.Message().contains("erro HTTP 503")) << failure.Message().toStdString();

    failure = FailureOf([&] { FRequest.Get("ftp://127.0.0.1/x"); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::Other);
}

TEST_F(NetHTTPClient, SendsTheProxyCredentialsToAProxyThatDemandsThem) {
    // The password contains a colon and an at sign. Basic credentials end the user at the first
    // colon, and in an address either sign would be taken for a separator.
    TSimulatedProxy proxy("usuario", "s3nh@:secreta");
    FClient.SetProxy({"http://127.0.0.1", proxy.Port(), "usuario", "s3nh@:secreta"});
    const THTTPResponse answer =
        FRequest.Get(FServer.URL("ws/chaveconfig/K/login/validateuser"), {{"a", "1"}});
    EXPECT_EQ(answer.StatusCode, 200);
    ASSERT_FALSE(proxy.Authorizations().isEmpty());
    // Looks at the last attempt, because a first one may have gone without credentials and been
    // turned away.
    EXPECT_EQ(proxy.Authorizations().last(), "Basic " + QByteArray("usuario:s3nh@:secreta").toBase64());
    EXPECT_EQ(proxy.Forwarded(), QList<QString>{FServer.URL("ws/chaveconfig/K/login/validateuser?a=1")});
    ASSERT_EQ(FServer.Requests().size(), 1);
    // The credentials are meant for the proxy alone and must not travel on to the server.
    EXPECT_TRUE(FServer.Requests()[0].Header("Proxy-Authorization").isEmpty());

    FClient.SetProxy({"127.0.0.1", proxy.Port(), "usuario", "errada"});
    const auto failure = FailureOf([&] { FRequest.Get(FServer.URL("login/validateuser")); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::ProxyAuthentication);
    EXPECT_FALSE(failure.Message().contains("errada"));
    // Still the one request of the first exchange: the refused one stopped at the proxy.
    EXPECT_EQ(FServer.Requests().size(), 1);

    // A corrected password is taken at once.
    FClient.SetProxy({"127.0.0.1", proxy.Port(), "usuario", "s3nh@:secreta"});
    EXPECT_EQ(FRequest.Get(FServer.URL("login/validateuser")).StatusCode, 200);
    EXPECT_EQ(FServer.Requests().size(), 2);
}

TEST_F(NetHTTPClient, ReportsProgressAndStopsWhenAsked) {
    const QByteArray big(256 * 1024, 'x');
    FServer.Answer("arquivos/download.php", big);
    qint64 lastRead = 0, announced = 0;
    FClient.OnReceiveData = [&](qint64 total, qint64 read, bool&) {
        announced = total;
        lastRead = read;
    };
    EXPECT_EQ(FRequest.Get(FServer.URL("arquivos/download.php")).Body, big);
    // The total comes from the announced length, and the last report must reach it: 262,144 bytes
    // for both.
    EXPECT_EQ(announced, big.size());
    EXPECT_EQ(lastRead, big.size());

    // Asks to stop at the first report that carries bytes. The exchange then fails instead of
    // returning a partial body.
    FClient.OnReceiveData = [](qint64, qint64 read, bool& abort) { abort = read > 0; };
    const auto failure = FailureOf([&] { FRequest.Get(FServer.URL("arquivos/download.php")); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::Aborted);
    EXPECT_EQ(failure.Message(), "Transferência cancelada.");
}

TEST_F(NetHTTPClient, ReportsTheBodySentAsItLeavesAndStopsWhenAsked) {
    const QByteArray file(8 * 1024 * 1024, 'y');
    FServer.Answer("upload", "{}");
    QList<qint64> sent;
    qint64 announced = 0;
    FClient.OnSendData = [&](qint64 total, qint64 count, bool&) {
        announced = total;
        sent << count;
    };
    FRequest.Post(FServer.URL("upload"), {}, {{"arquivo", "banco.db", file, "application/octet-stream"}});
    // A body of 8 MB leaves in more than one step, so a single report at the end would fail here.
    ASSERT_GE(sent.size(), 2);
    // The total covers the whole multipart body, that is the file plus the delimiters and headers
    // around it.
    EXPECT_GT(announced, file.size());
    EXPECT_EQ(sent.last(), announced);
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_EQ(FServer.Requests("upload").size(), 1);

    FClient.OnSendData = [](qint64, qint64 count, bool& abort) { abort = count > 0; };
    const auto failure = FailureOf([&] {
        FRequest.Post(FServer.URL("upload"), {}, {{"arquivo", "banco.db", file, "application/octet-stream"}});
    });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::Aborted);
    // Still the upload from before: the server does not record the one that stopped part-way.
    EXPECT_EQ(FServer.Requests("upload").size(), 1);
}

TEST_F(NetHTTPClient, WorksFromAWorkerThread) {
    QString body, failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // An exception that left the thread's function would end the program, so its message is
        // kept and compared after the thread has finished.
        try {
            TNetHTTPClient client;
            TNetHTTPRequest request(&client);
            body = request.Get(FServer.URL("ws/chaveconfig/K/sistema/login")).ContentAsString();
        } catch (const Exception& e) {
            failure = e.Message();
        }
    }));
    // The route is set before start, so the worker cannot ask for it too early.
    FServer.Answer("sistema/login", "\"SESSAO\"");
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(body, "\"SESSAO\"");
}
