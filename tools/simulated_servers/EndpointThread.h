#pragma once
// Runs one HTTP endpoint on 127.0.0.1, on a free port and a thread of its own, so that a client that
// blocks the test's thread still gets answers. Created and destroyed on one thread; the handler runs on
// the endpoint's thread, where Context() lives.

#include "platform/net/NetHTTPClient.h"

#include <QtGlobal>
#include <functional>
#include <memory>

class QHttpServerRequest;
class QObject;
class QTcpSocket;
class QThread;

class TEndpointThread final {
public:
    // The handler answers by writing to the socket (WriteAnswer), at once or later.
    using THandler = std::function<void(const QHttpServerRequest&, QTcpSocket*)>;

    explicit TEndpointThread(THandler handler, quint16 port = 0);
    ~TEndpointThread();
    TEndpointThread(const TEndpointThread&) = delete;
    TEndpointThread& operator=(const TEndpointThread&) = delete;

    quint16 Port() const { return FPort; }
    // An object on the endpoint's thread, for timers and replies that must outlive one handler call.
    QObject* Context() const;

private:
    void Stop();

    std::unique_ptr<QThread> FThread;
    QObject* FEndpoint = nullptr; // lives and dies on FThread
    quint16 FPort = 0;
};

// The bytes of one HTTP/1.1 answer. A contentLength above the body's size announces more than is sent,
// for answers that are cut off on purpose; -1 announces the body's size.
QByteArray AnswerBytes(int status, const QByteArray& body, const THTTPHeaders& headers = {},
                       qint64 contentLength = -1);
// Writes AnswerBytes to the socket.
void WriteAnswer(QTcpSocket* socket, int status, const QByteArray& body, const THTTPHeaders& headers = {},
                 qint64 contentLength = -1);
