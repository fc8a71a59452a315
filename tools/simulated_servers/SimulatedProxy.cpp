#include "tools/simulated_servers/SimulatedProxy.h"

#include "tools/simulated_servers/EndpointThread.h"
#include "tools/simulated_servers/ReceivedRequest.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>

namespace {

// Headers meant for the proxy itself or for one connection, which are not passed on.
bool IsHopHeader(const QByteArray& name) {
    // Entries are lower case because the lookup lowers the name first. The network manager writes
    // its own Host and Content-Length for the forwarded request.
    static const QList<QByteArray> hop{
        "proxy-authorization", "proxy-connection", "connection", "keep-alive", "host",
        "content-length",      "transfer-encoding"};
    return hop.contains(name.toLower());
}

} // namespace

// User "ana" with password "x" expects "Basic YW5hOng=". FEndpoint is the last member, so the logs
// and their lock exist before a request can reach Receive.
TSimulatedProxy::TSimulatedProxy(const QString& user, const QString& password)
    : FExpected("Basic " + (user + ':' + password).toUtf8().toBase64()),
      FEndpoint(std::make_unique<TEndpointThread>(
          [this](const QHttpServerRequest& request, QTcpSocket* socket) { Receive(request, socket); })) {}

TSimulatedProxy::~TSimulatedProxy() = default;

quint16 TSimulatedProxy::Port() const {
    return FEndpoint->Port();
}

QList<QByteArray> TSimulatedProxy::Authorizations() const {
    QMutexLocker lock(&FLock);
    return FAuthorizations;
}

QList<QString> TSimulatedProxy::Forwarded() const {
    QMutexLocker lock(&FLock);
    return FForwarded;
}

void TSimulatedProxy::Receive(const QHttpServerRequest& source, QTcpSocket* socket) {
    const TReceivedRequest request = TReceivedRequest::From(source);
    const QByteArray authorization = request.Header("Proxy-Authorization");
    {
        QMutexLocker lock(&FLock);
        FAuthorizations << authorization;
    }
    if (authorization != FExpected) {
        WriteAnswer(socket, 407, "autenticação do proxy exigida",
                    {{"Proxy-Authenticate", "Basic realm=\"Sarvelinko\""}, {"Content-Type", "text/plain"}});
        return;
    }
    const QUrl target = source.url();
    // The host must be the literal address: "localhost" does not parse as one and gets the 403
    // too.
    if (target.scheme() != "http" || QHostAddress(target.host()) != QHostAddress::LocalHost) {
        WriteAnswer(socket, 403, "o proxy de teste só encaminha para 127.0.0.1",
                    {{"Content-Type", "text/plain"}});
        return;
    }
    {
        QMutexLocker lock(&FLock);
        FForwarded << target.toString();
    }
    // Made here because the manager must belong to the thread that uses it. NoProxy keeps an
    // application-wide proxy setting, which may name this very proxy, from applying to the
    // forwarded request.
    if (FManager == nullptr) {
        FManager = new QNetworkAccessManager(FEndpoint->Context());
        FManager->setProxy(QNetworkProxy::NoProxy);
    }
    QNetworkRequest forward(target);
    for (const auto& [name, value] : request.Headers)
        if (!IsHopHeader(name))
            forward.setRawHeader(name, value);
    QNetworkReply* reply = FManager->sendCustomRequest(forward, request.Method, request.Body);
    QObject::connect(reply, &QNetworkReply::finished, socket, [reply, socket = QPointer<QTcpSocket>(socket)] {
        reply->deleteLater();
        if (!socket)
            return;
        // No status means that no HTTP answer came back, as when the connection is refused; a
        // server's own 404 has one.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            WriteAnswer(socket, 502, reply->errorString().toUtf8(), {{"Content-Type", "text/plain"}});
            return;
        }
        THTTPHeaders headers;
        for (const auto& [name, value] : reply->rawHeaderPairs())
            if (!IsHopHeader(name))
                headers << qMakePair(name, value);
        // As a real proxy marks every answer it forwards, so the client can tell them from its own.
        headers << qMakePair(QByteArray("Via"), QByteArray("1.1 proxy-de-teste"));
        WriteAnswer(socket, status.toInt(), reply->readAll(), headers);
    });
}
