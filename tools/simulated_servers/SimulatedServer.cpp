/*
 * Logs each request, picks its answer and writes it whole, late, in pieces or cut short. Receive
 * runs on the endpoint's thread: it records the request, tells the observer, has AnswerFor find
 * the answer and its pacing, then leaves the writing to Send or Drip. The test's thread changes
 * the route tables, the log and the drop counters through the public methods, so FLock guards
 * them, but it is released before handlers and observers run.
 */
#include "tools/simulated_servers/SimulatedServer.h"

#include "tools/simulated_servers/EndpointThread.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <tuple>

namespace {

// The request path's route candidates, longest first: "a/b/c", "b/c", "c".
QStringList RouteCandidates(const QString& path) {
    // "/" gives no candidates and so matches no route. "/a/" gives only "a/", which does not match
    // the route "a".
    QStringList candidates;
    QString rest = path.mid(path.startsWith('/') ? 1 : 0);
    while (!rest.isEmpty()) {
        candidates << rest;
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0)
            break;
        rest = rest.mid(slash + 1);
    }
    return candidates;
}

bool MatchesRoute(const QString& path, const QString& route) {
    return RouteCandidates(path).contains(route);
}

THTTPHeaders HeadersOf(const TRouteAnswer& answer) {
    return THTTPHeaders{{"Content-Type", answer.ContentType}} + answer.Headers;
}

void Send(QTcpSocket* socket, const TRouteAnswer& answer) {
    if (!answer.Drop) {
        WriteAnswer(socket, answer.Status, answer.Body, HeadersOf(answer));
        return;
    }
    // The last argument is the announced length: 10 bytes go out announced as 20, so the client
    // sees a broken transfer and not a short answer. With an empty body not even a status line is
    // sent.
    if (!answer.Body.isEmpty())
        WriteAnswer(socket, answer.Status, answer.Body, HeadersOf(answer), answer.Body.size() * 2);
    // abort discards what is still buffered, so the partial answer has to be flushed first.
    socket->flush();
    socket->abort();
}

// Writes the answer a piece at a time from a timer on the socket, which goes with the socket.
void Drip(QTcpSocket* socket, const TRouteAnswer& answer, int milliseconds, int bytes) {
    auto rest = std::make_shared<QByteArray>(AnswerBytes(answer.Status, answer.Body, HeadersOf(answer)));
    auto* timer = new QTimer(socket);
    // The first piece goes out after one interval, not at once. With 10 bytes left and pieces of
    // 4, the ticks send 4, 4 and 2, and the timer is then deleted.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, rest, bytes] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->deleteLater();
            return;
        }
        socket->write(rest->left(bytes));
        rest->remove(0, std::min<qsizetype>(bytes, rest->size()));
        if (rest->isEmpty())
            timer->deleteLater();
    });
    timer->start(milliseconds);
}

} // namespace

TSimulatedServer::TSimulatedServer(TService service, quint16 port)
    : FFixtures(FixtureFolder(service)), FEndpoint(std::make_unique<TEndpointThread>(
                                             [this](const QHttpServerRequest& request, QTcpSocket* socket) {
                                                 Receive(TReceivedRequest::From(request), socket);
                                             },
                                             port)) {}

// Defaulted here, where TEndpointThread is a complete type, as unique_ptr needs. FEndpoint, the
// last member, is destroyed first, while the tables and the lock that Receive uses still exist.
TSimulatedServer::~TSimulatedServer() = default;

QString TSimulatedServer::FixtureFolder(TService service) {
    return QStringLiteral(SIMULATED_SERVERS_FIXTURES) +
           (service == TService::CentralService ? "/central/" : "/gateway/");
}

quint16 TSimulatedServer::Port() const {
    return FEndpoint->Port();
}

QString TSimulatedServer::URL(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(Port()) + path;
}

void TSimulatedServer::Answer(const QString& route, const QByteArray& body, int status) {
    Handle(route, [body, status](const TReceivedRequest&) { return TRouteAnswer{status, body}; });
}

void TSimulatedServer::Refuse(const QString& route, int status, const QByteArray& body) {
    Answer(route, body, status);
}

// A new call replaces whatever was pending. An ordinal of 0 or less zeroes both counters.
void TSimulatedServer::DropRequests(int ordinal, int count) {
    QMutexLocker lock(&FLock);
    FDropCountdown = std::max(0, ordinal);
    FDropCount = ordinal > 0 ? std::max(0, count) : 0;
}

void TSimulatedServer::Drop(const QString& route, const QByteArray& partialBody) {
    Handle(route, [partialBody](const TReceivedRequest&) {
        TRouteAnswer answer{200, partialBody};
        answer.Drop = true;
        return answer;
    });
}

void TSimulatedServer::Handle(const QString& route, TRouteHandler handler) {
    QMutexLocker lock(&FLock);
    FHandlers.insert(route, std::move(handler));
}

// Shares FStalls with Silence, so the later call for a route wins. Negative times become 0, since
// a negative entry means silence.
void TSimulatedServer::Stall(const QString& route, int milliseconds) {
    QMutexLocker lock(&FLock);
    FStalls.insert(route, std::max(0, milliseconds));
}

void TSimulatedServer::Silence(const QString& route) {
    QMutexLocker lock(&FLock);
    FStalls.insert(route, -1);
}

// A piece has at least 1 byte, or Drip would never reach the end of the answer.
void TSimulatedServer::Dribble(const QString& route, int milliseconds, int bytes) {
    QMutexLocker lock(&FLock);
    FDribbles.insert(route, {std::max(0, milliseconds), std::max(1, bytes)});
}

// Returns copies made under the lock, so the caller can go through them while more requests
// arrive.
QList<TReceivedRequest> TSimulatedServer::Requests(const QString& route) const {
    QMutexLocker lock(&FLock);
    if (route.isEmpty())
        return FRequests;
    QList<TReceivedRequest> matching;
    for (const TReceivedRequest& request : FRequests)
        if (MatchesRoute(request.Path, route))
            matching << request;
    return matching;
}

void TSimulatedServer::ClearRequests() {
    QMutexLocker lock(&FLock);
    FRequests.clear();
}

void TSimulatedServer::OnRequest(std::function<void(const TReceivedRequest&)> observer) {
    QMutexLocker lock(&FLock);
    FObserver = std::move(observer);
}

// Stall, dribble and handler are looked up separately, the longest route winning in each: a stall
// set on "b/c" also delays a handler set on "c". A handler takes precedence over a fixture.
TRouteAnswer TSimulatedServer::AnswerFor(const TReceivedRequest& request, TPacing& pacing) const {
    const QStringList candidates = RouteCandidates(request.Path);
    TRouteHandler handler;
    {
        QMutexLocker lock(&FLock);
        pacing = {};
        for (const QString& route : candidates)
            if (FStalls.contains(route)) {
                pacing.Stall = FStalls.value(route);
                break;
            }
        for (const QString& route : candidates)
            if (FDribbles.contains(route)) {
                std::tie(pacing.DribbleMilliseconds, pacing.DribbleBytes) = FDribbles.value(route);
                break;
            }
        for (const QString& route : candidates)
            if (FHandlers.contains(route)) {
                handler = FHandlers.value(route);
                break;
            }
    }
    // The handler is a copy called without FLock, which is not recursive, so it may itself call
    // methods such as Stall or Requests.
    if (handler)
        return handler(request);
    // Fixtures are read anew for each request, so an edited file counts from the next one. The
    // ".." check ends the search: for "a/../b" not even "b" is tried, and the answer is 404.
    for (const QString& route : candidates) {
        // Paths climbing out of the fixture folder are never looked up.
        if (route.split('/').contains(QStringLiteral("..")))
            break;
        QFile fixture(FFixtures + route + ".json");
        if (fixture.open(QIODevice::ReadOnly))
            return TRouteAnswer{200, fixture.readAll()};
    }
    return TRouteAnswer{404, "{\"erro\":\"rota desconhecida\"}"};
}

void TSimulatedServer::Receive(const TReceivedRequest& request, QTcpSocket* socket) {
    std::function<void(const TReceivedRequest&)> observer;
    bool drop = false;
    {
        QMutexLocker lock(&FLock);
        // Logged before anything is answered, so dropped and silent requests appear in Requests
        // too.
        FRequests << request;
        observer = FObserver;
        // With ordinal 3 and count 2, two requests bring the countdown from 3 to 1; the third and
        // fourth are dropped as the count falls to 0, and the fifth is answered normally. The
        // countdown then rests at 1.
        if (FDropCountdown > 1)
            --FDropCountdown;
        else if (FDropCountdown == 1 && FDropCount > 0) {
            --FDropCount;
            drop = true;
        }
    }
    if (observer)
        observer(request);
    TPacing pacing;
    // The handler runs before the drop and the pacing are applied, so its side effects happen even
    // when the client gets no answer.
    TRouteAnswer answer = AnswerFor(request, pacing);
    // A body of 10 bytes is cut to 5, which Send announces as 10, the real length. A body of 0 or
    // 1 byte becomes empty, and the connection closes without an answer.
    if (drop) {
        answer.Body.truncate(answer.Body.size() / 2);
        answer.Drop = true;
    }
    // A silent route leaves the connection open and unanswered.
    if (pacing.Stall < 0)
        return;
    // A drop takes precedence over dribbling.
    const auto deliver = [answer, pacing](QTcpSocket* socket) {
        if (pacing.DribbleMilliseconds > 0 && !answer.Drop)
            Drip(socket, answer, pacing.DribbleMilliseconds, pacing.DribbleBytes);
        else
            Send(socket, answer);
    };
    if (pacing.Stall == 0) {
        deliver(socket);
        return;
    }
    // The wait is a timer and not a sleep, so the thread can serve other requests meanwhile. The
    // client may leave during it, hence the check before writing.
    QTimer::singleShot(pacing.Stall, socket, [socket = QPointer<QTcpSocket>(socket), deliver] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            deliver(socket);
    });
}
