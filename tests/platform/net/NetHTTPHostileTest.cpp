/*
 * Puts the HTTP client in front of servers and proxies that misbehave: endless or malformed
 * answers, connections closed at awkward moments, redirects to other places, refused certificates
 * and compressed data that is damaged or grows without measure. THostileServer sends raw bytes or
 * a scripted behaviour, and its counters of requests, connections and bytes sent show what the
 * client really did. Where memory matters, a TPeakMemory is created just before the exchange and
 * its growth is checked after it. Tests that add a certificate authority change Qt's default TLS
 * configuration for the whole process, so they put the original back at the end.
 */
#include "HTTPAnswers.h"
#include "HTTPFailure.h"
#include "TestCertificates.h"
#include "platform/net/NetHTTPRequest.h"
#include "tests/support/PastaTestes.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TempHome.h"
#include "tools/simulated_servers/HostileServer.h"
#include "tools/simulated_servers/SimulatedProxy.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QThread>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

constexpr qint64 MB = 1 << 20;

using TBehaviour = THostileServer::TBehaviour;

// Runs the call on the test's (user-interface) thread or on a worker thread of its own.
template <typename Call> void RunOn(bool worker, Call call) {
    if (!worker) {
        call();
        return;
    }
    // The calls capture local variables of the test by reference. That works because this function
    // waits for the thread to finish before it returns.
    std::unique_ptr<QThread> thread(QThread::create(call));
    thread->start();
    ASSERT_TRUE(thread->wait(30000));
}

// Waits, handling events, until the condition holds or the milliseconds pass.
template <typename Condition> bool Eventually(Condition condition, int milliseconds = 3000) {
    // The condition is evaluated again on return, so it must be repeatable; a change during the
    // last sleep of 5 ms still counts.
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QThread::msleep(5);
    return condition();
}

struct TEndlessCase {
    TBehaviour Behaviour;
    bool Worker;
    const char* Name;
};

// Both ways of sending a body without a known length, each on both kinds of thread, because the
// way the client waits may differ between them.
const TEndlessCase EndlessCases[] = {
    {TBehaviour::EndlessChunked, false, "chunked, user-interface thread"},
    {TBehaviour::EndlessChunked, true, "chunked, worker thread"},
    {TBehaviour::EndlessPlain, false, "plain, user-interface thread"},
    {TBehaviour::EndlessPlain, true, "plain, worker thread"},
};

const QString Incomplete = "Resposta do servidor incompleta ou inválida";

// The bytes compressed in the gzip format, or the zlib one that "deflate" names.
QByteArray Compressed(const QByteArray& data, bool gzip) {
    z_stream z{};
    // zlib chooses the wrapper by the window bits: 15 gives the zlib format, and 16 more, that is
    // 31, gives gzip.
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
                 Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the result can have, so a single deflate call with
    // Z_FINISH completes the stream. The buffer is then cut to the bytes really written.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    // zlib declares its input pointer without const, but deflate only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray AnswerWith(const QByteArray& coding, const QByteArray& body) {
    // The length is that of the bytes as sent, not of the inflated text. Even a damaged or
    // shortened body is therefore framed correctly, and a failure has to come from the decoding.
    return "HTTP/1.1 200 OK\r\nContent-Encoding: " + coding +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(NetHTTPHostile, CancelStopsAnEndlessAnswerWhereItWasAskedWithLittleMemory) {
    for (const TEndlessCase& endless : EndlessCases) {
        SCOPED_TRACE(endless.Name);
        THostileServer server;
        server.Serve(endless.Behaviour);
        qint64 firstReport = -1, lastReport = 0, calls = 0;
        // Starts with a kind the test does not expect, so a call that never stored its failure
        // cannot pass.
        ENetHTTPException failure(TNetHTTPError::Other, {});
        TPeakMemory memory;
        RunOn(endless.Worker, [&] {
            TNetHTTPClient client;
            client.OnReceiveData = [&](qint64 total, qint64 read, bool& abort) {
                // Neither form announces a length, and the callback is told so with -1.
                EXPECT_EQ(total, -1);
                if (firstReport < 0)
                    firstReport = read;
                lastReport = read;
                ++calls;
                // Set on every report, and true from the first one that reaches 8 MB. The checks
                // below allow less than one more megabyte to be read after that.
                abort = read >= 8 * MB;
            };
            failure = FailureOf([&] { TNetHTTPRequest(&client).Get(server.URL("catalogo")); });
        });
        EXPECT_EQ(failure.Kind(), TNetHTTPError::Aborted);
        EXPECT_EQ(failure.Message(), "Transferência cancelada.");
        EXPECT_LT(firstReport, MB) << "progress comes as the bytes arrive";
        // More than eight reports for 8 MB means that they come more often than once per megabyte.
        EXPECT_GT(calls, 8);
        EXPECT_GE(lastReport, 8 * MB);
        EXPECT_LT(lastReport, 9 * MB);
        EXPECT_LT(memory.Growth(), 32 * MB);
        // The connection is closed at once, and the server's writing stops.
        EXPECT_TRUE(Eventually([&] { return server.ClosedConnections() == 1; }));
        // Two samples 100 ms apart must agree. A server still writing into an open connection
        // would have raised the count.
        const qint64 sent = server.BodyBytesSent();
        QThread::msleep(100);
        EXPECT_EQ(server.BodyBytesSent(), sent);
    }
}

TEST(NetHTTPHostile, WithoutACallbackTheCeilingStopsAnEndlessAnswer) {
    for (const TEndlessCase& endless : EndlessCases) {
        SCOPED_TRACE(endless.Name);
        THostileServer server;
        server.Serve(endless.Behaviour);
        ENetHTTPException failure(TNetHTTPError::Other, {});
        TPeakMemory memory;
        RunOn(endless.Worker, [&] {
            TNetHTTPClient client;
            THTTPRequest request;
            request.URL = server.URL("catalogo");
            // The ceiling is the only thing that can end this answer, as no callback is set. The
            // message repeats it in megabytes.
            request.MaxContentLength = 8 * MB;
            failure = FailureOf([&] { client.Execute(request); });
        });
        EXPECT_EQ(failure.Kind(), TNetHTTPError::TooLarge);
        EXPECT_EQ(failure.Message(), "A resposta do servidor passou do limite de 8 MB.");
        EXPECT_LT(memory.Growth(), 32 * MB);
        EXPECT_TRUE(Eventually([&] { return server.ClosedConnections() == 1; }));
    }
}

TEST(NetHTTPHostile, AnAnnouncedLengthOverTheCeilingFailsBeforeTheBodyIsRead) {
    THostileServer server;
    // The server announces 64 MB, twice the ceiling, so the headers alone are enough to refuse.
    server.Serve(TBehaviour::File, {}, 64 * MB);
    TNetHTTPClient client;
    THTTPRequest request;
    request.URL = server.URL("banco.db");
    request.MaxContentLength = 32 * MB;
    int reports = 0;
    client.OnReceiveData = [&](qint64, qint64, bool&) { ++reports; };
    EXPECT_EQ(FailureOf([&] { client.Execute(request); }).Kind(), TNetHTTPError::TooLarge);
    // Not one progress report, so no part of the body was handed on before the refusal.
    EXPECT_EQ(reports, 0);
}

TEST(NetHTTPHostile, BodiesThatAreNotWellFormedRaiseInsteadOfPassingForShorterOnes) {
    THostileServer server;
    // One client serves the whole list, so a refused answer must not leave bytes or state behind
    // that would spoil the next one. The well-formed answers at the end would show it.
    TNetHTTPClient client;
    for (const QByteArray& answer : MalformedAnswers()) {
        SCOPED_TRACE(answer.toStdString());
        server.Serve(TBehaviour::Raw, answer);
        const auto failure = FailureOf([&] { TNetHTTPRequest(&client).Get(server.URL("tabelas")); });
        EXPECT_EQ(failure.Kind(), TNetHTTPError::InvalidResponse);
        EXPECT_EQ(failure.Message(), Incomplete);
    }

    for (const auto& [answer, body] : SoundAnswers()) {
        SCOPED_TRACE(answer.toStdString());
        server.Serve(TBehaviour::Raw, answer);
        EXPECT_EQ(TNetHTTPRequest(&client).Get(server.URL("tabelas")).Body, body);
    }
}

TEST(NetHTTPHostile, ALargeDownloadGoesToItsFileWithLittleMemory) {
    constexpr qint64 size = 300 * MB;
    THostileServer server;
    server.Serve(TBehaviour::File, {}, size);
    QFile file(TestHome() + "banco-temp.db");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TNetHTTPClient client;
    qint64 announced = 0, read = 0;
    client.OnReceiveData = [&](qint64 total, qint64 count, bool&) {
        announced = total;
        read = count;
    };
    THTTPResponse response;
    {
        // The scope ends the measurement before the comparison further down allocates its own
        // buffers. Growth below 32 MB for a body of 300 MB shows that the bytes went to the file
        // as they came.
        TPeakMemory memory;
        response = TNetHTTPRequest(&client).Get(server.URL("arquivos/download_database.php"), {}, file);
        EXPECT_LT(memory.Growth(), 32 * MB);
    }
    file.close();
    EXPECT_EQ(response.StatusCode, 200);
    // With a target device the bytes go there, and the response keeps only its status and headers.
    EXPECT_TRUE(response.Body.isEmpty());
    EXPECT_EQ(announced, size);
    EXPECT_EQ(read, size);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Checked before the contents: the loop reads 300 blocks of one megabyte and stops at the
    // first that differs.
    ASSERT_EQ(file.size(), size);
    QByteArray expected(MB, Qt::Uninitialized);
    for (qint64 i = 0; i < MB; ++i)
        expected[i] = THostileServer::FileByte(i);
    // A megabyte is a whole number of the server's blocks, so every megabyte reads the same.
    for (qint64 at = 0; at < size; at += MB)
        ASSERT_EQ(file.read(MB), expected) << "at " << at;
}

TEST(NetHTTPHostile, AnErrorAnswerToADownloadStaysOutOfTheFile) {
    TSimulatedServer server(TSimulatedServer::TService::Gateway);
    server.Refuse("arquivos/download.php", 404, "{\"erro\":\"arquivo não encontrado\"}");
    QFile file(TestHome() + "video.mp4");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TNetHTTPClient client;
    const auto failure =
        FailureOf([&] { TNetHTTPRequest(&client).Get(server.URL("arquivos/download.php"), {}, file); });
    EXPECT_EQ(failure.StatusCode(), 404);
    // The status is known before the body, so the error page goes into the exception and the file
    // stays empty. Otherwise the caller could take the error text for the download.
    EXPECT_EQ(failure.Body(), "{\"erro\":\"arquivo não encontrado\"}");
    EXPECT_EQ(file.size(), 0);
}

TEST(NetHTTPHostile, TheNextExchangeAfterACancelConnectsAtOnce) {
    THostileServer hostile;
    TSimulatedServer server(TSimulatedServer::TService::CentralService);
    TNetHTTPClient client;
    // The bound of 400 ms below lies under this timeout, so an exchange that first had to wait out
    // a failed connection would not pass.
    client.SetConnectionTimeout(500);
    TNetHTTPRequest request(&client);
    for (int round = 0; round < 3; ++round) {
        // Aborts at one megabyte, which leaves unread bytes on the connection. The next request
        // must not go out on it.
        client.OnReceiveData = [](qint64, qint64 read, bool& abort) { abort = read >= MB; };
        EXPECT_EQ(FailureOf([&] { request.Get(hostile.URL("catalogo")); }).Kind(), TNetHTTPError::Aborted);
        // The callback belongs to the client and not to one exchange, so it is removed before the
        // normal request.
        client.OnReceiveData = nullptr;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(request.Post(server.URL("login/validateuser"), {{"cnpj", "1"}}).StatusCode, 200);
        EXPECT_LT(clock.elapsed(), 400);
    }
}

TEST(NetHTTPHostile, AConnectionTheServerClosedWhileIdleIsReplacedUnseen) {
    // HTTP/1.1 without "Connection: close" lets the client keep the connection, which the server then
    // closes: the next request finds it dead and goes again on a new one.
    // Found closed before a byte of the next request left, it is replaced whatever the request: a form
    // post goes on the new connection too, once.
    THostileServer server;
    server.Serve(TBehaviour::Raw, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    TNetHTTPClient client;
    TNetHTTPRequest request(&client);
    // These follow one another without a pause, so the server's close may come at various moments
    // around the next request.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(request.Get(server.URL("x")).Body, "ok");
    for (int i = 0; i < 3; ++i) {
        // Each request had a connection of its own, which the server has closed by now.
        ASSERT_TRUE(Eventually([&] { return server.ClosedConnections() == server.Requests(); }));
        EXPECT_EQ(request.Post(server.URL("x"), {{"operacao", "INCLUIRPEDIDO"}}).Body, "ok");
    }
    // Three reads and three posts make exactly six. A post sent twice would make it seven.
    EXPECT_EQ(server.Requests(), 6);
}

TEST(NetHTTPHostile, ARequestTheServerTookWithoutAnsweringGoesAgainOnlyWhenRepeatingItIsHarmless) {
    // The server answers a connection's first request and reads the second whole before it closes
    // without a word: it may have acted on it. A form post (an order) then fails and is never sent
    // twice; a request that changes nothing more when repeated goes again on a new connection.
    struct TCase {
        // One method and whether the client may send it again by itself after the connection
        // dropped.
        QByteArray Method;
        bool Repeated;
    };
    const TCase cases[] = {{"POST", false}, {"GET", true}, {"PUT", true}, {"DELETE", true}};
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Method.toStdString());
        THostileServer server;
        // The answer leaves the connection open, so the second request goes out on it and meets
        // the drop. On a new connection the count starts again and the first request is answered.
        server.Serve(TBehaviour::DropSecond, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        TNetHTTPClient client;
        THTTPRequest request;
        request.Method = test.Method;
        request.URL = server.URL("protocolo/novoprotocolo");
        // GET and DELETE go without a body. The others carry a field of 2000 characters, so a
        // repeat has to send the whole form again.
        if (test.Method != "GET" && test.Method != "DELETE")
            request.Form = {{"operacao", "INCLUIRPEDIDO"}, {"envio", QString(2000, 'p')}};
        EXPECT_EQ(client.Execute(request).Body, "ok");
        if (test.Repeated) {
            EXPECT_EQ(client.Execute(request).Body, "ok");
            // One request answered, one taken and dropped, one repeated on a new connection: three
            // in all.
            EXPECT_EQ(server.Requests(), 3);
        } else {
            const auto failure = FailureOf([&] { client.Execute(request); });
            EXPECT_EQ(failure.Kind(), TNetHTTPError::ConnectionDropped);
            EXPECT_EQ(failure.Message(),
                      QString("A conexão com 127.0.0.1:%1 foi encerrada antes de a resposta chegar por "
                              "completo.")
                          .arg(server.Port()));
            // The answered one and the dropped one. A third would mean that the order had been
            // placed again.
            EXPECT_EQ(server.Requests(), 2);
        }
    }
}

TEST(NetHTTPHostile, RedirectsCarryNoCredentialsOrDataToAnotherServer) {
    TSimulatedServer first(TSimulatedServer::TService::CentralService);
    TSimulatedServer other(TSimulatedServer::TService::CentralService);
    other.Answer("destino", "{\"ok\":true}");
    const auto redirect = [&](const QString& route, int status, const QString& location) {
        // The handler runs later, when a request comes in, so it holds its own copies of the
        // status and the address instead of references to arguments that are gone by then.
        first.Handle(route, [status, location](const TReceivedRequest&) {
            TRouteAnswer answer{status, {}};
            answer.Headers = {{"Location", location.toUtf8()}};
            return answer;
        });
    };
    TNetHTTPClient client;
    TNetHTTPRequest request(&client);

    // A 307 asks for the same method and body at the new address, which here would hand the
    // password to another server. The client stops and reports the redirect itself as the failure.
    redirect("login/validateuser", 307, other.URL("destino"));
    auto failure = FailureOf([&] {
        request.Post(first.URL("login/validateuser"), {{"cnpj", "1"}, {"senha", "segredo"}});
    });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::HttpStatus);
    EXPECT_EQ(failure.StatusCode(), 307);
    EXPECT_TRUE(failure.Message().contains("HTTP 307")) << failure.Message().toStdString();
    EXPECT_TRUE(other.Requests().isEmpty());

    // A GET without a body may follow to the other server. The Authorization header is left
    // behind, while the caller's ordinary header goes along.
    redirect("consulta", 301, other.URL("destino?x=1"));
    THTTPRequest get;
    get.URL = first.URL("consulta");
    get.Headers = {{"Authorization", "Bearer segredo"}, {"X-Empresa", "K1"}};
    EXPECT_EQ(client.Execute(get).ContentAsString(), "{\"ok\":true}");
    ASSERT_EQ(other.Requests().size(), 1);
    EXPECT_EQ(other.Requests()[0].Method, "GET");
    EXPECT_EQ(other.Requests()[0].QueryValue("x"), "1");
    EXPECT_TRUE(other.Requests()[0].Header("Authorization").isEmpty());
    EXPECT_EQ(other.Requests()[0].Header("X-Empresa"), "K1");

    // Redirects may lead only to HTTP addresses. With any other scheme, a server could make the
    // client read a local file.
    for (const QString& location : {QString("file:///etc/passwd"), QString("ftp://127.0.0.1/x")}) {
        redirect("arquivo", 302, location);
        failure = FailureOf([&] { request.Get(first.URL("arquivo")); });
        EXPECT_EQ(failure.Kind(), TNetHTTPError::HttpStatus);
        EXPECT_EQ(failure.StatusCode(), 302);
    }

    // Within one server a redirected POST goes on as browsers do: 307 keeps it, 302 turns it into a GET.
    first.Answer("novo", "{\"ok\":1}");
    // One target is an absolute path and the other is relative to the address asked for; both
    // resolve to the same route.
    redirect("antigo307", 307, "/novo");
    redirect("antigo302", 302, "novo");
    EXPECT_EQ(request.Post(first.URL("antigo307"), {{"a", "1"}}).StatusCode, 200);
    EXPECT_EQ(request.Post(first.URL("antigo302"), {{"a", "1"}}).StatusCode, 200);
    const auto moved = first.Requests("novo");
    // Both posts arrive at the new route, the first still a POST with its field and the second a
    // GET with an empty body.
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved[0].Method, "POST");
    EXPECT_EQ(moved[0].FormValue("a"), "1");
    EXPECT_EQ(moved[1].Method, "GET");
    EXPECT_TRUE(moved[1].Body.isEmpty());

    // A redirect to itself ends as a failure, not a loop.
    redirect("ciclo", 302, "/ciclo");
    // The client gives up after some number of hops, and the last redirect becomes the failure.
    EXPECT_EQ(FailureOf([&] { request.Get(first.URL("ciclo")); }).StatusCode(), 302);
}

TEST(NetHTTPHostile, ProxyFailuresNameTheProxy) {
    TSimulatedServer server(TSimulatedServer::TService::CentralService);
    TSimulatedProxy proxy("usuario", "certa");
    const quint16 closed = PortWhereNothingListens();
    const struct {
        TProxySettings Proxy;
        TNetHTTPError Kind;
        QString Message;
    } cases[] = {
        {{"127.0.0.1", closed, {}, {}},
         TNetHTTPError::ProxyFailure,
         QString("Não foi possível conectar ao proxy 127.0.0.1:%1: conexão recusada.").arg(closed)},
        // A name that cannot be a host name fails without asking any name server.
        {{"proxy inexistente", 8080, {}, {}},
         TNetHTTPError::ProxyFailure,
         "Proxy proxy inexistente não encontrado."},
        {{"127.0.0.1", proxy.Port(), "usuario", "errada"},
         TNetHTTPError::ProxyAuthentication,
         QString("O proxy 127.0.0.1:%1 recusou o usuário e a senha.").arg(proxy.Port())},
        {{"127.0.0.1", proxy.Port(), {}, {}},
         TNetHTTPError::ProxyAuthentication,
         QString("O proxy 127.0.0.1:%1 exige usuário e senha.").arg(proxy.Port())},
    };
    // The same client goes through every case, so each SetProxy must take effect on the next
    // request despite the failures before it.
    TNetHTTPClient client;
    for (const auto& [settings, kind, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        client.SetProxy(settings);
        const auto failure =
            FailureOf([&] { TNetHTTPRequest(&client).Get(server.URL("login/validateuser")); });
        EXPECT_EQ(failure.Kind(), kind);
        EXPECT_EQ(failure.Message(), message);
    }
    // No case may fall back to a direct connection when its proxy fails.
    EXPECT_TRUE(server.Requests().isEmpty());

    // A secure address goes through a tunnel the proxy opens, or refuses to.
    THostileServer tunnel;
    const QString name = QString("127.0.0.1:%1").arg(tunnel.Port());
    const struct {
        QByteArray Answer;
        TNetHTTPError Kind;
        QString Message;
    } tunnels[] = {
        {"HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n",
         TNetHTTPError::ProxyAuthentication, "O proxy " + name + " recusou o usuário e a senha."},
        // Some proxies refuse a wrong password with 401; an answer to CONNECT is always the proxy's.
        {"HTTP/1.0 401 Unauthorized\r\nServer: tinyproxy/1.11.1\r\nContent-Length: 0\r\n\r\n",
         TNetHTTPError::ProxyAuthentication, "O proxy " + name + " recusou o usuário e a senha."},
        {"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n", TNetHTTPError::ProxyFailure,
         "O proxy " + name + " não conseguiu conectar com 127.0.0.1:9 (HTTP 502)."},
    };
    client.SetProxy({"127.0.0.1", tunnel.Port(), "usuario", "errada"});
    for (const auto& [answer, kind, message] : tunnels) {
        tunnel.Serve(TBehaviour::Raw, answer);
        // The server address is never contacted. The fake proxy answers the CONNECT request with
        // the raw bytes above, and that answer alone decides the failure.
        const auto failure = FailureOf([&] { TNetHTTPRequest(&client).Get("https://127.0.0.1:9/x"); });
        EXPECT_EQ(failure.Kind(), kind);
        // The first two answers blame the credentials. The 502 names both the proxy and the server
        // it could not reach.
        EXPECT_EQ(failure.Message(), message);
    }
}

TEST(NetHTTPHostile, SecureAddressesDirectlyAndThroughAProxyTunnel) {
    const QDir folder(PastaTestes("platform/net"));
    QFile certificateFile(folder.filePath("tls/servidor-teste.crt")),
        keyFile(folder.filePath("tls/servidor-teste.key"));
    ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(&certificateFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Ec, QSsl::Pem);
    // Qt gives a null certificate or key when it cannot read the PEM data, so a bad test file
    // stops the test here and not in a confusing handshake failure.
    ASSERT_FALSE(certificate.isNull());
    ASSERT_FALSE(key.isNull());
    THostileServer secure(certificate, key);
    secure.Serve(TBehaviour::Raw, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    TNetHTTPClient client;
    TNetHTTPRequest request(&client);

    // A certificate nobody vouches for is refused.
    const auto failure = FailureOf([&] { request.Get(secure.URL("x")); });
    EXPECT_EQ(failure.Kind(), TNetHTTPError::Certificate);
    EXPECT_EQ(failure.Message(), QString("A conexão segura com 127.0.0.1:%1 foi recusada: certificado "
                                         "autoassinado.")
                                     .arg(secure.Port()));

    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(certificate);
    // The client already exists and has made an exchange, so it has to take the default
    // configuration anew for later exchanges. From here to the restore only EXPECT checks are
    // used, because an ASSERT would return early and leave the extra authority in place for other
    // tests.
    QSslConfiguration::setDefaultConfiguration(trusting);

    // The refused attempt may already be counted, so the wait below looks for a rise above this
    // number and not for a fixed value.
    const int closed = secure.ClosedConnections();
    EXPECT_EQ(request.Get(secure.URL("direto")).Body, "ok");
    EXPECT_TRUE(secure.LastRequestHead().startsWith("GET /direto HTTP/1.1\r\n"));
    // The server closed that connection after answering: a form post finds it gone before writing.
    EXPECT_TRUE(Eventually([&] { return secure.ClosedConnections() > closed; }));
    EXPECT_EQ(request.Post(secure.URL("form"), {{"operacao", "INCLUIRPEDIDO"}}).Body, "ok");
    EXPECT_TRUE(secure.LastRequestHead().startsWith("POST /form HTTP/1.1\r\n"));

    THostileServer proxy;
    proxy.Serve(TBehaviour::Tunnel);
    // The client now has to reach the same server through the tunnel, not over a connection from
    // the direct requests.
    client.SetProxy({"127.0.0.1", proxy.Port(), "usuario", "s3nha"});
    EXPECT_EQ(request.Get(secure.URL("tunel")).Body, "ok");
    const QByteArray authority = "127.0.0.1:" + QByteArray::number(secure.Port());
    // The proxy learns only the host and port. The path is sent inside the tunnel.
    EXPECT_TRUE(proxy.LastRequestHead().startsWith("CONNECT " + authority + " HTTP/1.1\r\n"));
    EXPECT_TRUE(proxy.LastRequestHead().contains("\r\nProxy-Authorization: Basic " +
                                                 QByteArray("usuario:s3nha").toBase64() + "\r\n"));
    // The request itself travels encrypted, without the proxy's credentials.
    EXPECT_TRUE(secure.LastRequestHead().startsWith("GET /tunel HTTP/1.1\r\n"));
    EXPECT_FALSE(secure.LastRequestHead().contains("Proxy-Authorization"));

    QSslConfiguration::setDefaultConfiguration(original);
}

TEST(NetHTTPHostile, CompressedAnswersAreInflatedUnderTheSameCeiling) {
    QByteArray text;
    // Two thousand similar records compress well, so the body on the wire differs clearly from the
    // text expected back.
    for (int i = 0; i < 2000; ++i)
        text += "{\"COD_PRO\":" + QByteArray::number(i) + ",\"DESC_PRO\":\"Sapato couro\"},";
    THostileServer server;
    TNetHTTPClient client;
    TNetHTTPRequest request(&client);
    // One round per format that the client offers, with "deflate" meaning the zlib wrapper.
    for (const bool gzip : {true, false}) {
        server.Serve(TBehaviour::Raw, AnswerWith(gzip ? "gzip" : "deflate", Compressed(text, gzip)));
        EXPECT_EQ(request.Get(server.URL("tabelas")).Body, text) << (gzip ? "gzip" : "deflate");
    }
    EXPECT_TRUE(server.LastRequestHead().contains("\r\nAccept-Encoding: gzip, deflate\r\n"));
    // A download to a file asks for the bytes as they are: pictures and databases hardly shrink.
    server.Serve(TBehaviour::File, {}, 1024);
    // A device in memory is enough here, as only the size and the request's headers are checked.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    request.Get(server.URL("arquivos/download.php"), {}, file);
    EXPECT_EQ(file.size(), 1024);
    EXPECT_TRUE(server.LastRequestHead().contains("\r\nAccept-Encoding: identity\r\n"))
        << server.LastRequestHead().toStdString();

    QByteArray corrupt = Compressed(text, true);
    // The exclusive or with a nonzero value always changes the byte, whatever it was.
    corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x55);
    const QByteArray whole = Compressed(text, true);
    // Four kinds of damage: a changed byte in the middle, the 8-byte gzip trailer cut off, plain
    // text labelled gzip, and a coding the client did not offer. Without the trailer all the text
    // can still be inflated, so only a check that the stream ended properly catches it.
    for (const QByteArray& answer : {AnswerWith("gzip", corrupt), AnswerWith("gzip", whole.chopped(8)),
                                     AnswerWith("gzip", "não é gzip"), AnswerWith("br", whole)}) {
        server.Serve(TBehaviour::Raw, answer);
        const auto failure = FailureOf([&] { request.Get(server.URL("tabelas")); });
        EXPECT_EQ(failure.Kind(), TNetHTTPError::InvalidResponse);
        EXPECT_EQ(failure.Message(), Incomplete);
    }

    // 24 MB of zeros fit in a few dozen KB; the ceiling counts what they inflate to.
    server.Serve(TBehaviour::Raw, AnswerWith("gzip", Compressed(QByteArray(24 * MB, '\0'), true)));
    THTTPRequest bomb;
    bomb.URL = server.URL("tabelas");
    // The compressed body is far below 8 MB, so its announced length passes, and the refusal has
    // to come while inflating.
    bomb.MaxContentLength = 8 * MB;
    TPeakMemory memory;
    EXPECT_EQ(FailureOf([&] { client.Execute(bomb); }).Kind(), TNetHTTPError::TooLarge);
    EXPECT_LT(memory.Growth(), 32 * MB);
}

TEST(NetHTTPHostile, ErrorsAProxyMakesItselfAreTheProxysAndForwardedOnesNameIt) {
    TSimulatedServer server(TSimulatedServer::TService::Gateway);
    server.Refuse("sistema/login", 503, "{\"erro\":\"manutenção\"}");
    TSimulatedProxy forwarding("usuario", "certa");
    // Stands in for a proxy that writes its own answers, while forwarding really passes requests
    // on to the server.
    THostileServer own;
    const QString ownName = QString("127.0.0.1:%1").arg(own.Port());
    // The port was free a moment ago and nothing listens on it now, so a proxy that tries to
    // connect there is refused.
    const quint16 dead = PortWhereNothingListens();
    const QString deadServer = QString("127.0.0.1:%1").arg(dead);
    // The same status can come from the proxy or from the server behind it. The cases give the
    // marks that tell them apart, and each must lead to the right kind and to a message naming the
    // right machine.
    const struct {
        const char* Name;
        QByteArray OwnAnswer; // empty: through the forwarding proxy
        QString URL;
        TNetHTTPError Kind;
        QString Message;
    } cases[] = {
        {"tinyproxy refuses the password with 401",
         "HTTP/1.0 401 Unauthorized\r\nServer: tinyproxy/1.11.1\r\nContent-Type: text/html\r\n"
         "WWW-Authenticate: Basic realm=\"Tinyproxy\"\r\nConnection: close\r\n\r\n<html>401</html>",
         server.URL("sistema/login"), TNetHTTPError::ProxyAuthentication,
         "O proxy " + ownName + " recusou o usuário e a senha."},
        {"tinyproxy cannot reach the server",
         "HTTP/1.0 500 Unable to connect\r\nServer: tinyproxy/1.11.1\r\nConnection: close\r\n\r\n<html/>",
         "http://" + deadServer + "/sistema/login", TNetHTTPError::ProxyFailure,
         "Não foi possível acessar " + deadServer + " através do proxy " + ownName +
             " (HTTP 500 Unable to connect)."},
        {"squid marks its own page even beside Via",
         "HTTP/1.1 503 Service Unavailable\r\nServer: squid/5.7\r\nX-Squid-Error: ERR_CONNECT_FAIL 111\r\n"
         "Via: 1.1 localhost (squid/5.7)\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         "http://" + deadServer + "/sistema/login", TNetHTTPError::ProxyFailure,
         "Não foi possível acessar " + deadServer + " através do proxy " + ownName +
             " (HTTP 503 Service Unavailable)."},
        {"the test proxy cannot reach the server", {}, "http://" + deadServer + "/sistema/login",
         TNetHTTPError::ProxyFailure,
         QString("Não foi possível acessar %1 através do proxy 127.0.0.1:%2 (HTTP 502 ")
             .arg(deadServer)
             .arg(forwarding.Port())},
        {"the server's own error, forwarded", {}, server.URL("sistema/login"), TNetHTTPError::HttpStatus,
         QString("O servidor 127.0.0.1:%1 respondeu com o erro HTTP 503 (Service Unavailable) através do "
                 "proxy 127.0.0.1:%2.")
             .arg(server.Port())
             .arg(forwarding.Port())},
    };
    TNetHTTPClient client;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.Name);
        // The proxy is chosen for each case: the forwarding one with good credentials, or the
        // scripted one, which sends its prepared answer whatever the request holds.
        if (item.OwnAnswer.isEmpty()) {
            client.SetProxy({"127.0.0.1", forwarding.Port(), "usuario", "certa"});
        } else {
            own.Serve(TBehaviour::Raw, item.OwnAnswer);
            client.SetProxy({"127.0.0.1", own.Port(), "usuario", "errada"});
        }
        const auto failure = FailureOf([&] { TNetHTTPRequest(&client).Get(item.URL); });
        EXPECT_EQ(failure.Kind(), item.Kind);
        // Compares only the beginning, because the forwarding proxy's 502 case leaves the reason
        // text after the status open.
        EXPECT_TRUE(failure.Message().startsWith(item.Message)) << failure.Message().toStdString();
    }
}

TEST(NetHTTPHostile, RefusedCertificatesSayWhyDirectlyAndThroughATunnel) {
    const TTestCertificate authority = MakeCertificate({"Autoridade de teste", -1, 30, true});
    // Never added to the trusted authorities, so what it issues must be refused although the name
    // and the dates are right.
    const TTestCertificate stranger = MakeCertificate({"Autoridade desconhecida", -1, 30, true});
    const struct {
        const char* Name;
        // The certificate that the server presents. Apart from the self-signed one and the
        // accepted one, each has a single defect, so its message can have only one cause.
        TTestCertificate Server;
        QString Reason; // empty: accepted
    } cases[] = {
        {"self-signed", MakeCertificate({"127.0.0.1"}), "certificado autoassinado"},
        {"expired", MakeCertificate({"127.0.0.1", -60, -1}, &authority), "certificado expirado"},
        {"another name", MakeCertificate({"outro.exemplo.com.br"}, &authority),
         "o certificado não é de 127.0.0.1"},
        {"unknown authority", MakeCertificate({"127.0.0.1"}, &stranger),
         "certificado emitido por uma autoridade não reconhecida"},
        {"sound", MakeCertificate({"127.0.0.1"}, &authority), {}},
    };
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    // Only the first authority is trusted. Without this, the sound certificate would be refused,
    // and the expired one would fail for a second reason as well.
    trusting.addCaCertificate(authority.Certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    THostileServer proxy;
    proxy.Serve(TBehaviour::Tunnel);
    for (const auto& item : cases) {
        THostileServer secure(item.Server.Certificate, item.Server.Key);
        secure.Serve(TBehaviour::Raw, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        // Through a tunnel the TLS handshake is still with the server, so the verdict and the
        // message must be the same as on the direct path.
        for (const bool tunnelled : {false, true}) {
            SCOPED_TRACE(std::string(item.Name) + (tunnelled ? ", through a tunnel" : ", directly"));
            // A new client for each run, so no connection or setting from the previous run can
            // decide the result.
            TNetHTTPClient client;
            if (tunnelled)
                client.SetProxy({"127.0.0.1", proxy.Port(), {}, {}});
            if (item.Reason.isEmpty()) {
                EXPECT_EQ(TNetHTTPRequest(&client).Get(secure.URL("x")).Body, "ok");
                continue;
            }
            const auto failure = FailureOf([&] { TNetHTTPRequest(&client).Get(secure.URL("x")); });
            EXPECT_EQ(failure.Kind(), TNetHTTPError::Certificate);
            // Names the server's port and not the proxy's in both runs, since the certificate is
            // the server's.
            EXPECT_EQ(failure.Message(), QString("A conexão segura com 127.0.0.1:%1 foi recusada: %2.")
                                             .arg(secure.Port())
                                             .arg(item.Reason));
        }
    }
    // Takes the test authority out of the process-wide defaults again; every check since it was
    // added lets the test run on to this line.
    QSslConfiguration::setDefaultConfiguration(original);
}
