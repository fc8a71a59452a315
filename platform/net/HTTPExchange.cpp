#include "platform/net/HTTPExchange.h"

#include "platform/net/CertificateFailure.h"
#include "platform/net/HTTPBodyTarget.h"
#include "platform/net/HTTPCancel.h"
#include "platform/net/HTTPConnectionPool.h"
#include "platform/net/HTTPContentDecoder.h"
#include "platform/net/HTTPResponseParser.h"
#include "platform/net/NetHTTPException.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimer>
#include <climits>

namespace {

// The most read from the connection at a time; the socket stops reading from the network when this much
// waits, so a fast server can never fill the memory ahead of the reader.
constexpr qint64 ReadChunk = 256 * 1024;

// A reused connection that ended before any answer, where sending the request again on a new one cannot
// make the server act on it twice.
struct TStaleConnection {};

// Methods whose repetition leaves the server as one request would: only these may go again once the
// server may have read them. A form post (an order, a customer) is not among them.
bool IsIdempotent(const QByteArray& method) {
    for (const char* name : {"GET", "HEAD", "PUT", "DELETE", "OPTIONS"})
        if (method == name)
            return true;
    return false;
}

// The names failures use.
struct TPeer {
    QString Host;      // the destination's name, as its certificate must carry it
    QString Server;    // host:port of the destination
    QString ProxyHost; // empty without a proxy
    QString Proxy;     // host:port of the proxy
};

QString HostAndPort(const QString& host, int port) {
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

bool IsSecure(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int PortOf(const QUrl& url) {
    return url.port(IsSecure(url) ? 443 : 80);
}

// "host:port" as the Host header and CONNECT write it; the port only when it is not the scheme's own.
QByteArray Authority(const QUrl& url, bool alwaysWithPort) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (alwaysWithPort || url.port() >= 0)
        host += ':' + QByteArray::number(PortOf(url));
    return host;
}

QByteArray ProxyAuthorization(const TProxySettings& proxy) {
    if (proxy.UserName.isEmpty())
        return {};
    return "Proxy-Authorization: Basic " + (proxy.UserName + ':' + proxy.Password).toUtf8().toBase64() +
           "\r\n";
}

[[noreturn]] void Raise(TNetHTTPError kind, const char* text, const QString& name,
                        const QString& detail = {}) {
    const QString pattern = QString::fromUtf8(text);
    // Both at once, so a "%" inside a name is never taken for a place-holder.
    throw ENetHTTPException(kind, detail.isEmpty() ? pattern.arg(name) : pattern.arg(name, detail));
}

[[noreturn]] void RaiseSocketFailure(const QAbstractSocket& socket, bool atProxy, const TPeer& peer) {
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        if (atProxy)
            Raise(TNetHTTPError::ProxyFailure, "Não foi possível conectar ao proxy %1: conexão recusada.",
                  peer.Proxy);
        Raise(TNetHTTPError::ConnectionRefused, "Não foi possível conectar com %1: conexão recusada.",
              peer.Server);
    case QAbstractSocket::HostNotFoundError:
        if (atProxy)
            Raise(TNetHTTPError::ProxyFailure, "Proxy %1 não encontrado.", peer.ProxyHost);
        Raise(TNetHTTPError::HostNotFound, "Servidor %1 não encontrado.", peer.Server);
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::UnknownSocketError:
        if (atProxy)
            Raise(TNetHTTPError::ProxyFailure, "O proxy %1 encerrou a conexão.", peer.Proxy);
        Raise(TNetHTTPError::ConnectionDropped,
              "A conexão com %1 foi encerrada antes de a resposta chegar por completo.", peer.Server);
    case QAbstractSocket::SslHandshakeFailedError:
        if (const auto* secure = qobject_cast<const QSslSocket*>(&socket)) {
            const QString reasons = CertificateReasons(secure->sslHandshakeErrors(), peer.Host);
            if (!reasons.isEmpty())
                Raise(TNetHTTPError::Certificate, "A conexão segura com %1 foi recusada: %2.", peer.Server,
                      reasons);
        }
        Raise(TNetHTTPError::Other, "Não foi possível estabelecer uma conexão segura com %1: %2", peer.Server,
              socket.errorString());
    default:
        if (atProxy)
            Raise(TNetHTTPError::ProxyFailure, "Falha na comunicação com o proxy %1: %2", peer.Proxy,
                  socket.errorString());
        Raise(TNetHTTPError::Other, "Falha na comunicação com %1: %2", peer.Server, socket.errorString());
    }
}

[[noreturn]] void RaiseProxyAuthentication(const TProxySettings& proxy, const TPeer& peer) {
    Raise(TNetHTTPError::ProxyAuthentication,
          proxy.UserName.isEmpty() ? "O proxy %1 exige usuário e senha."
                                   : "O proxy %1 recusou o usuário e a senha.",
          peer.Proxy);
}

[[noreturn]] void RaiseCancelled() {
    throw ENetHTTPException(TNetHTTPError::Aborted, QStringLiteral("Transferência cancelada."));
}

// Runs the thread's events until the socket signals anything, the time runs out or another thread cancels.
// Signals raised while no wait runs are not lost: callers look at the socket's state before each wait.
class TSocketWait final {
public:
    TSocketWait(QTcpSocket* socket, THTTPCancel* cancel) : FCancel(cancel) {
        const auto wake = [this] { FLoop.quit(); };
        QObject::connect(socket, &QAbstractSocket::connected, &FLoop, wake);
        QObject::connect(socket, &QIODevice::readyRead, &FLoop, wake);
        QObject::connect(socket, &QIODevice::bytesWritten, &FLoop, [this] {
            FHandedOver = true;
            FLoop.quit();
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, &FLoop, wake);
        QObject::connect(socket, &QAbstractSocket::errorOccurred, &FLoop, wake);
        if (auto* secure = qobject_cast<QSslSocket*>(socket))
            QObject::connect(secure, &QSslSocket::encrypted, &FLoop, wake);
        FTimer.setSingleShot(true);
        FTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTimer, &QTimer::timeout, &FLoop, [this] {
            FTimedOut = true;
            FLoop.quit();
        });
    }

    // False when the milliseconds passed with no signal; 0 or less waits without limit. Raises Aborted
    // once cancelled, whatever woke it.
    bool Wait(qint64 milliseconds) {
        FTimedOut = false;
        {
            const THTTPCancel::TWatch watch(FCancel, FLoop);
            if (FCancel != nullptr && FCancel->Cancelled())
                RaiseCancelled();
            if (milliseconds > 0)
                FTimer.start(int(qMin<qint64>(milliseconds, INT_MAX)));
            FLoop.exec(QEventLoop::ExcludeUserInputEvents);
            FTimer.stop();
        }
        if (FCancel != nullptr && FCancel->Cancelled())
            RaiseCancelled();
        return !FTimedOut;
    }

    // Waits within the deadline; false once it has passed.
    bool Wait(const QDeadlineTimer& deadline) {
        if (deadline.isForever())
            return Wait(0);
        const qint64 remaining = deadline.remainingTime();
        return remaining > 0 && Wait(remaining);
    }

    // Whether the socket has handed any byte to the network since the wait was made: until it has, the
    // peer cannot have seen a byte written since.
    bool HandedOver() const { return FHandedOver; }

private:
    THTTPCancel* const FCancel;
    QEventLoop FLoop;
    QTimer FTimer;
    bool FTimedOut = false;
    bool FHandedOver = false;
};

class TConnecting final {
public:
    TConnecting(const THTTPExchangeRequest& request, const THTTPExchangeSettings& settings, const TPeer& peer)
        : FRequest(request), FSettings(settings), FPeer(peer),
          FDeadline(settings.ConnectionTimeout > 0 ? QDeadlineTimer(settings.ConnectionTimeout)
                                                   : QDeadlineTimer(QDeadlineTimer::Forever)) {}

    std::unique_ptr<QTcpSocket> Open() {
        const bool secure = IsSecure(FRequest.URL);
        const bool viaProxy = FSettings.Proxy.IsSet();
        std::unique_ptr<QTcpSocket> socket;
        if (secure)
            socket = std::make_unique<QSslSocket>();
        else
            socket = std::make_unique<QTcpSocket>();
        socket->setProxy(QNetworkProxy::NoProxy);
        socket->setReadBufferSize(ReadChunk);
        TSocketWait wait(socket.get(), FSettings.Cancel);
        auto* ssl = qobject_cast<QSslSocket*>(socket.get());
        if (viaProxy)
            socket->connectToHost(FPeer.ProxyHost, quint16(FSettings.Proxy.Port));
        else if (secure)
            ssl->connectToHostEncrypted(FRequest.URL.host(), quint16(PortOf(FRequest.URL)));
        else
            socket->connectToHost(FRequest.URL.host(), quint16(PortOf(FRequest.URL)));
        WaitFor(*socket, wait, viaProxy, [&] {
            return socket->state() == QAbstractSocket::ConnectedState &&
                   (viaProxy || !secure || ssl->isEncrypted());
        });
        if (viaProxy && secure) {
            OpenTunnel(*socket, wait);
            ssl->setPeerVerifyName(FRequest.URL.host());
            ssl->startClientEncryption();
            WaitFor(*socket, wait, false, [&] { return ssl->isEncrypted(); });
        }
        return socket;
    }

private:
    template <typename Condition>
    void WaitFor(QTcpSocket& socket, TSocketWait& wait, bool atProxy, Condition done) {
        while (!done()) {
            if (socket.state() == QAbstractSocket::UnconnectedState)
                RaiseSocketFailure(socket, atProxy, FPeer);
            if (!wait.Wait(FDeadline)) {
                if (atProxy)
                    Raise(TNetHTTPError::ConnectionTimeout, "Tempo esgotado ao conectar ao proxy %1.",
                          FPeer.Proxy);
                Raise(TNetHTTPError::ConnectionTimeout, "Tempo esgotado ao conectar com %1.", FPeer.Server);
            }
        }
    }

    // Asks the proxy for a tunnel to the destination, through which the secure connection runs.
    void OpenTunnel(QTcpSocket& socket, TSocketWait& wait) {
        const QByteArray authority = Authority(FRequest.URL, true);
        socket.write("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n" +
                     ProxyAuthorization(FSettings.Proxy) + "\r\n");
        THTTPResponseParser parser(true, [](QByteArrayView) {});
        WaitFor(socket, wait, true, [&] {
            // Only the proxy's answer is taken; what follows it belongs to the secure connection.
            if (socket.bytesAvailable() > 0)
                socket.skip(parser.Feed(socket.peek(socket.bytesAvailable())));
            return parser.Done();
        });
        // Whatever answers a CONNECT is the proxy itself: some proxies refuse a wrong password with 401.
        if (parser.StatusCode() == 401 || parser.StatusCode() == 407)
            RaiseProxyAuthentication(FSettings.Proxy, FPeer);
        if (parser.StatusCode() / 100 != 2)
            throw ENetHTTPException(TNetHTTPError::ProxyFailure,
                                    QStringLiteral("O proxy %1 não conseguiu conectar com %2 (HTTP %3).")
                                        .arg(FPeer.Proxy, FPeer.Server)
                                        .arg(parser.StatusCode()));
    }

    const THTTPExchangeRequest& FRequest;
    const THTTPExchangeSettings& FSettings;
    const TPeer& FPeer;
    QDeadlineTimer FDeadline;
};

QByteArray RequestHead(const THTTPExchangeRequest& request, const THTTPExchangeSettings& settings) {
    const bool throughProxy = settings.Proxy.IsSet() && !IsSecure(request.URL);
    // A plain request through a proxy names the whole address; otherwise the path and query alone.
    QByteArray target =
        throughProxy
            ? request.URL.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment)
            : request.URL.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/') && !throughProxy)
        target.prepend('/');
    QByteArray head =
        request.Method + ' ' + target + " HTTP/1.1\r\nHost: " + Authority(request.URL, false) + "\r\n";
    bool userAgent = false;
    bool acceptEncoding = false;
    for (const auto& [name, value] : request.Headers) {
        // A line break would let a value add headers or a second request of its own.
        for (const QByteArray& part : {name, value})
            if (part.contains('\r') || part.contains('\n') || part.contains('\0'))
                throw ENetHTTPException(
                    TNetHTTPError::Other,
                    QStringLiteral("Cabeçalho HTTP inválido: %1").arg(QString::fromLatin1(name)));
        userAgent = userAgent || name.compare("User-Agent", Qt::CaseInsensitive) == 0;
        acceptEncoding = acceptEncoding || name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
        head += name + ": " + value + "\r\n";
    }
    if (!userAgent)
        head += "User-Agent: Mozilla/5.0\r\n";
    // A download to a file is pictures, videos and databases: they shrink little, and compressing them
    // costs the server far more time than the bytes it saves.
    if (!acceptEncoding)
        head += QByteArray("Accept-Encoding: ") +
                (settings.ContentStream ? "identity" : THTTPContentDecoder::AcceptEncoding) + "\r\n";
    if (throughProxy)
        head += ProxyAuthorization(settings.Proxy);
    if (!request.Body.isEmpty() || (request.Method != "GET" && request.Method != "HEAD"))
        head += "Content-Length: " + QByteArray::number(request.Body.size()) + "\r\n";
    return head + "\r\n";
}

// Follows the request body out of the socket's write buffer (the head goes first, so the body's part is
// what is left of it once the buffer holds no more than the body) for the send event.
class TSentBody final {
public:
    TSentBody(const QTcpSocket& socket, qint64 size, const TSendDataEvent& event)
        : FSocket(socket), FSize(size), FEvent(event) {}

    void Report() {
        if (!FEvent || FSize == 0 || FReported == FSize)
            return;
        const qint64 sent = FSize - qMin(FSize, FSocket.bytesToWrite());
        if (sent == FReported)
            return;
        FReported = sent;
        bool abort = false;
        FEvent(FSize, sent, abort);
        if (abort)
            RaiseCancelled();
    }

private:
    const QTcpSocket& FSocket;
    const qint64 FSize;
    const TSendDataEvent& FEvent;
    qint64 FReported = -1;
};

[[noreturn]] void RaiseResponseTimeout(const TPeer& peer) {
    Raise(TNetHTTPError::ResponseTimeout, "Tempo esgotado aguardando a resposta de %1.", peer.Server);
}

// The longest the next wait may last: the silence allowed, cut to what is left of the deadline.
qint64 NextWait(int silence, const QDeadlineTimer& deadline) {
    if (deadline.isForever())
        return silence;
    // Never 0, which would wait without limit.
    const qint64 left = qMax<qint64>(deadline.remainingTime(), 1);
    return silence > 0 ? qMin<qint64>(silence, left) : left;
}

// Sends the request on the connection and reads the whole answer. keep tells whether the connection
// may serve another exchange.
THTTPResponse Transfer(QTcpSocket& socket, bool reused, const THTTPExchangeRequest& request,
                       const THTTPExchangeSettings& settings, const TPeer& peer, bool& keep) {
    // Small segments leave at once instead of waiting for the peer's delayed acknowledgement of
    // the one before: that wait costs a form post about 20 ms on any network. A small body goes
    // out with the head; a large one is not copied for it.
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Watches from before the first byte is written, so that it knows whether any of the request left.
    TSocketWait wait(&socket, settings.Cancel);
    constexpr qsizetype CorpoJunto = 64 * 1024;
    if (request.Body.size() <= CorpoJunto) {
        socket.write(RequestHead(request, settings) + request.Body);
    } else {
        socket.write(RequestHead(request, settings));
        socket.write(request.Body);
    }

    THTTPBodyTarget body(settings.ContentStream, settings.MaxMemoryLength, settings.MaxStreamLength);
    THTTPResponseParser parser(request.Method == "HEAD", [&](QByteArrayView piece) {
        body.Choose(parser);
        body.Write(piece);
    });
    bool received = false;
    bool leftover = false;
    qint64 reported = 0;
    TSentBody sent(socket, request.Body.size(), settings.OnSendData);
    QByteArray buffer(ReadChunk, Qt::Uninitialized);
    // A server that keeps sending a byte now and then never falls silent; this ends it all the same.
    const QDeadlineTimer deadline = settings.AnswerDeadline > 0 ? QDeadlineTimer(settings.AnswerDeadline)
                                                                : QDeadlineTimer(QDeadlineTimer::Forever);
    while (!parser.Done()) {
        if (deadline.hasExpired())
            RaiseResponseTimeout(peer);
        sent.Report();
        if (socket.bytesAvailable() > 0) {
            const qint64 count = socket.read(buffer.data(), ReadChunk);
            if (count <= 0)
                RaiseSocketFailure(socket, false, peer);
            received = true;
            leftover = parser.Feed(QByteArrayView(buffer.data(), count)) < count;
            if (parser.HeadDone())
                body.Choose(parser);
            if (settings.OnReceiveData && body.Count() > reported) {
                reported = body.Count();
                bool abort = false;
                settings.OnReceiveData(body.Announced(), reported, abort);
                if (abort)
                    RaiseCancelled();
            }
            continue;
        }
        if (socket.state() != QAbstractSocket::ConnectedState) {
            // Bytes handed to the network may have reached the server, which may have acted on them
            // before it dropped the connection; nothing else tells a reader that fell over from one that
            // never read.
            if (reused && !received && (IsIdempotent(request.Method) || !wait.HandedOver()))
                throw TStaleConnection{};
            if (socket.error() != QAbstractSocket::RemoteHostClosedError)
                RaiseSocketFailure(socket, false, peer);
            if (parser.PeerClosed())
                RaiseSocketFailure(socket, false, peer);
            break;
        }
        if (!wait.Wait(NextWait(settings.ResponseTimeout, deadline)))
            RaiseResponseTimeout(peer);
    }
    body.Finish();
    keep = parser.KeepAlive() && !leftover && socket.bytesAvailable() == 0 && socket.bytesToWrite() == 0 &&
           socket.state() == QAbstractSocket::ConnectedState;

    THTTPResponse response;
    response.StatusCode = parser.StatusCode();
    response.StatusText = QString::fromLatin1(parser.Reason());
    response.Headers = parser.Headers();
    response.Body = body.TakeMemory();
    return response;
}

// A proxy adds Via to every answer it forwards, and squid marks the error pages it makes itself.
bool MadeByProxy(const THTTPResponse& response) {
    return response.Header("Via").isEmpty() || !response.Header("X-Squid-Error").isEmpty();
}

// A plain request through a proxy: an error the proxy answered itself is the proxy's failure, not the
// server's answer.
void CheckProxyAnswer(const THTTPResponse& response, const TProxySettings& proxy, const TPeer& peer) {
    const int status = response.StatusCode;
    if (status == 407 || (status == 401 && MadeByProxy(response)))
        RaiseProxyAuthentication(proxy, peer);
    if (status >= 400 && MadeByProxy(response))
        throw ENetHTTPException(TNetHTTPError::ProxyFailure,
                                QStringLiteral("Não foi possível acessar %1 através do proxy %2 (HTTP %3 %4).")
                                    .arg(peer.Server, peer.Proxy, QString::number(status), response.StatusText),
                                status, response.Body);
}

} // namespace

THTTPResponse RunHTTPExchange(const THTTPExchangeRequest& request, const THTTPExchangeSettings& settings) {
    TPeer peer{request.URL.host(), HostAndPort(request.URL.host(), PortOf(request.URL)), {}, {}};
    if (settings.Proxy.IsSet()) {
        peer.ProxyHost = settings.Proxy.Host();
        peer.Proxy = settings.Proxy.Address();
    }
    const QString destination = request.URL.scheme().toLower() + "://" + peer.Server + " via " + peer.Proxy;
    if (settings.Cancel != nullptr && settings.Cancel->Cancelled())
        RaiseCancelled();
    for (bool first = true;; first = false) {
        std::unique_ptr<QTcpSocket> socket = first ? HTTPConnectionPool::Take(destination) : nullptr;
        const bool reused = socket != nullptr;
        if (!reused)
            socket = TConnecting(request, settings, peer).Open();
        try {
            bool keep = false;
            THTTPResponse response = Transfer(*socket, reused, request, settings, peer, keep);
            if (keep)
                HTTPConnectionPool::Give(destination, std::move(socket));
            if (settings.Proxy.IsSet() && !IsSecure(request.URL))
                CheckProxyAnswer(response, settings.Proxy, peer);
            return response;
        } catch (const TStaleConnection&) {
            // Going again is harmless: it goes once more, on a new connection.
        }
    }
}
