#include "tools/simulated_servers/SimulatedServer.h"

#include "tools/simulated_servers/EndpointThread.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {

// The request path's route candidates, longest first: "a/b/c", "b/c", "c".
QStringList RouteCandidates(const QString& path) {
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

void Send(QTcpSocket* socket, const TRouteAnswer& answer) {
    const THTTPHeaders headers = THTTPHeaders{{"Content-Type", answer.ContentType}} + answer.Headers;
    if (!answer.Drop) {
        WriteAnswer(socket, answer.Status, answer.Body, headers);
        return;
    }
    if (!answer.Body.isEmpty())
        WriteAnswer(socket, answer.Status, answer.Body, headers, answer.Body.size() * 2);
    socket->flush();
    socket->abort();
}

} // namespace

TSimulatedServer::TSimulatedServer(TService service, quint16 port)
    : FFixtures(FixtureFolder(service)), FEndpoint(std::make_unique<TEndpointThread>(
                                             [this](const QHttpServerRequest& request, QTcpSocket* socket) {
                                                 Receive(TReceivedRequest::From(request), socket);
                                             },
                                             port)) {}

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

void TSimulatedServer::Stall(const QString& route, int milliseconds) {
    QMutexLocker lock(&FLock);
    FStalls.insert(route, milliseconds);
}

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

TRouteAnswer TSimulatedServer::AnswerFor(const TReceivedRequest& request, int& stall) const {
    const QStringList candidates = RouteCandidates(request.Path);
    TRouteHandler handler;
    {
        QMutexLocker lock(&FLock);
        stall = 0;
        for (const QString& route : candidates)
            if (FStalls.contains(route)) {
                stall = FStalls.value(route);
                break;
            }
        for (const QString& route : candidates)
            if (FHandlers.contains(route)) {
                handler = FHandlers.value(route);
                break;
            }
    }
    if (handler)
        return handler(request);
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
        FRequests << request;
        observer = FObserver;
        if (FDropCountdown > 1)
            --FDropCountdown;
        else if (FDropCountdown == 1 && FDropCount > 0) {
            --FDropCount;
            drop = true;
        }
    }
    if (observer)
        observer(request);
    int stall = 0;
    TRouteAnswer answer = AnswerFor(request, stall);
    if (drop) {
        answer.Body.truncate(answer.Body.size() / 2);
        answer.Drop = true;
    }
    if (stall <= 0) {
        Send(socket, answer);
        return;
    }
    QTimer::singleShot(stall, socket, [socket = QPointer<QTcpSocket>(socket), answer] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            Send(socket, answer);
    });
}
