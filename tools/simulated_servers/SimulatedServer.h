#pragma once
// The simulated central service or company gateway: a real HTTP server on 127.0.0.1 that answers each
// route from what the test set or else from fixtures/<central|gateway>/<route>.json (a new route is one
// fixture file or one Answer call), logs every request, and can refuse, stall or drop.
// Set up and read from the test's thread; it answers on a thread of its own.

#include "tools/simulated_servers/ReceivedRequest.h"

#include <QMap>
#include <QMutex>
#include <functional>
#include <memory>

class TEndpointThread;
class QTcpSocket;

// How a route answers.
struct TRouteAnswer {
    int Status = 200;
    QByteArray Body;
    QByteArray ContentType = "application/json; charset=utf-8";
    // Close the connection after the request, without an answer (or after the start of Body, which the
    // headers announce as twice as long).
    bool Drop = false;
    // Further headers ("Location" of a redirect, say).
    THTTPHeaders Headers = {};
};

// Builds a route's answer from the request; runs on the server's thread.
using TRouteHandler = std::function<TRouteAnswer(const TReceivedRequest&)>;

class TSimulatedServer final {
public:
    // Which fixture folder answers routes the test did not set.
    enum class TService { CentralService, Gateway };

    explicit TSimulatedServer(TService service, quint16 port = 0);
    ~TSimulatedServer();
    TSimulatedServer(const TSimulatedServer&) = delete;
    TSimulatedServer& operator=(const TSimulatedServer&) = delete;

    quint16 Port() const;
    // "http://127.0.0.1:<port>/" followed by path.
    QString URL(const QString& path = {}) const;

    // A route is a path without its leading "/" ("login/validateuser"); it matches any request path that
    // ends with it after a "/", so the gateway's routes answer below any "chaveconfig/<key>/" prefix.
    void Answer(const QString& route, const QByteArray& body, int status = 200);
    void Refuse(const QString& route, int status = 500,
                const QByteArray& body = "{\"erro\":\"falha simulada\"}");
    void Drop(const QString& route, const QByteArray& partialBody = {});
    void Handle(const QString& route, TRouteHandler handler);
    // Holds the route's answer back this long (0 answers at once again).
    void Stall(const QString& route, int milliseconds);
    // Takes the route's requests and never answers them, each connection held open until the client
    // leaves, as a server that hangs would (Stall(route, 0) answers again).
    void Silence(const QString& route);
    // Sends the route's answers, head and body, `bytes` at a time with `milliseconds` between the pieces,
    // as a server at the end of a failing line would (0 milliseconds sends them whole again).
    void Dribble(const QString& route, int milliseconds, int bytes = 1);
    // The request that arrives `ordinal`-th from now (1: the next one) and the `count` - 1 after it, whatever
    // their routes, get the first half of their real answers and then their connections drop; 0 cancels.
    void DropRequests(int ordinal, int count = 1);

    // The requests received so far, oldest first; of one route only when given.
    QList<TReceivedRequest> Requests(const QString& route = {}) const;
    void ClearRequests();
    // Called with each request as it arrives, on the server's thread.
    void OnRequest(std::function<void(const TReceivedRequest&)> observer);

    // The fixture folder of a service, with a trailing "/".
    static QString FixtureFolder(TService service);

private:
    void Receive(const TReceivedRequest& request, QTcpSocket* socket);
    struct TPacing {
        int Stall = 0; // milliseconds before the answer; -1: never
        int DribbleMilliseconds = 0;
        int DribbleBytes = 1;
    };
    TRouteAnswer AnswerFor(const TReceivedRequest& request, TPacing& pacing) const;

    const QString FFixtures;
    mutable QMutex FLock;
    QMap<QString, TRouteHandler> FHandlers;
    QMap<QString, int> FStalls;
    QMap<QString, QPair<int, int>> FDribbles; // milliseconds and bytes
    int FDropCountdown = 0; // requests until the first dropped one
    int FDropCount = 0;
    QList<TReceivedRequest> FRequests;
    std::function<void(const TReceivedRequest&)> FObserver;
    std::unique_ptr<TEndpointThread> FEndpoint;
};
