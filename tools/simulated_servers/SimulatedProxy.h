#pragma once
// An HTTP proxy on 127.0.0.1 for tests: demands Basic Proxy-Authorization with its user and password,
// records the credentials each request carried, and forwards authorised requests to servers on
// 127.0.0.1 only, marking what it forwards with Via; a server it cannot reach gets its own 502. Set up and read from the test's thread; it works on a thread of its own.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <memory>

class TEndpointThread;
class QHttpServerRequest;
class QNetworkAccessManager;
class QTcpSocket;

class TSimulatedProxy final {
public:
    TSimulatedProxy(const QString& user, const QString& password);
    ~TSimulatedProxy();
    TSimulatedProxy(const TSimulatedProxy&) = delete;
    TSimulatedProxy& operator=(const TSimulatedProxy&) = delete;

    quint16 Port() const;
    // The Proxy-Authorization header of every request received, in order ("" when it carried none).
    QList<QByteArray> Authorizations() const;
    // The absolute addresses of the requests it forwarded.
    QList<QString> Forwarded() const;

private:
    void Receive(const QHttpServerRequest& request, QTcpSocket* socket);

    const QByteArray FExpected;
    mutable QMutex FLock;
    QList<QByteArray> FAuthorizations;
    QList<QString> FForwarded;
    // Created on the proxy's thread on first use; a child of the endpoint.
    QNetworkAccessManager* FManager = nullptr;
    std::unique_ptr<TEndpointThread> FEndpoint;
};
