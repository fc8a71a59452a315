/*
 * Hands each HTTP request that reaches a loopback port to the caller's function, on a dedicated
 * thread. The constructor moves the server object to that thread, starts it and blocks until
 * listening has succeeded or failed; Stop goes the other way, deleting the object on its own
 * thread before that thread ends. Answers are composed as raw bytes, which lets the announced
 * length differ from the real one.
 */
#include "tools/simulated_servers/EndpointThread.h"

#include "platform/sys/Exception.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QMetaObject>
#include <QTcpSocket>
#include <QThread>

namespace {

class TEndpoint final : public QAbstractHttpServer {
public:
    explicit TEndpoint(TEndpointThread::THandler handler) : FHandler(std::move(handler)) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        FHandler(request, socket);
        // Returning true claims the request, so the base class does not go on to missingHandler,
        // even when the answer is written later.
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    TEndpointThread::THandler FHandler;
};

QByteArray ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

TEndpointThread::TEndpointThread(THandler handler, quint16 port) : FThread(std::make_unique<QThread>()) {
    auto* endpoint = new TEndpoint(std::move(handler));
    FEndpoint = endpoint;
    // Qt moves only objects without a parent to another thread, so Stop has to delete this one by
    // hand.
    endpoint->moveToThread(FThread.get());
    FThread->start();
    // Blocking keeps the captured locals alive while the lambda runs and makes FPort valid before
    // the test below.
    QMetaObject::invokeMethod(
        endpoint, [&] { FPort = endpoint->listen(QHostAddress::LocalHost, port); },
        Qt::BlockingQueuedConnection);
    if (FPort == 0) {
        // The destructor does not run when a constructor throws, so the thread must be ended here.
        Stop();
        throw Exception(
            QStringLiteral("O servidor simulado não conseguiu escutar em 127.0.0.1:%1.").arg(port));
    }
}

TEndpointThread::~TEndpointThread() {
    Stop();
}

void TEndpointThread::Stop() {
    // The endpoint and its sockets are deleted on their own thread.
    QMetaObject::invokeMethod(
        FEndpoint, [this] { delete FEndpoint; }, Qt::BlockingQueuedConnection);
    FThread->quit();
    FThread->wait();
}

QObject* TEndpointThread::Context() const {
    return FEndpoint;
}

QByteArray AnswerBytes(int status, const QByteArray& body, const THTTPHeaders& headers, qint64 contentLength) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    // With a 10-byte body, a contentLength of 50 announces 50 and -1 announces 10.
    head +=
        "Content-Length: " + QByteArray::number(contentLength < 0 ? body.size() : contentLength) + "\r\n\r\n";
    return head + body;
}

void WriteAnswer(QTcpSocket* socket, int status, const QByteArray& body, const THTTPHeaders& headers,
                 qint64 contentLength) {
    socket->write(AnswerBytes(status, body, headers, contentLength));
}
