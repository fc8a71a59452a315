/*
 * Plays one chosen misbehaviour, file download or proxy tunnel on every connection to a loopback
 * port. The endpoint lives on its own thread: it splits the incoming bytes into requests, skips
 * their bodies and answers at the end of each header block according to the behaviour then set.
 * Long bodies are pumped in blocks, each refill driven by the socket's report of bytes written.
 * The owner's settings and counters are shared between the two threads through atomics, a mutex
 * for the last request head, and the rule that the raw bytes are set before a connection uses
 * them.
 */
#include "tools/simulated_servers/HostileServer.h"

#include "platform/sys/Exception.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

constexpr qint64 BlockSize = 64 * 1024;
// Keeps the socket's own queue short, so the bytes counted as sent are close to what the client read.
constexpr qint64 MaxQueued = 256 * 1024;

// Built once, on first use, and shared by every pump. One block is enough for a file of any size
// because FileByte repeats with the period BlockSize.
const QByteArray& FileBlock() {
    static const QByteArray block = [] {
        QByteArray bytes(BlockSize, Qt::Uninitialized);
        for (qint64 i = 0; i < BlockSize; ++i)
            bytes[i] = THostileServer::FileByte(i);
        return bytes;
    }();
    return block;
}

} // namespace

// Accepts connections and plays the server's behaviour on each; lives on the server's thread.
class THostileEndpoint final : public QTcpServer {
public:
    explicit THostileEndpoint(THostileServer& owner) : FOwner(owner) {}

protected:
    // Taking the descriptor here bypasses the server's queue of pending connections. Each socket
    // is a child of the endpoint, so deleting the endpoint in Stop also deletes the sockets still
    // open.
    void incomingConnection(qintptr descriptor) override {
        QTcpSocket* socket = nullptr;
        if (FOwner.FCertificate.isNull()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto* secure = new QSslSocket(this);
            secure->setSocketDescriptor(descriptor);
            secure->setLocalCertificate(FOwner.FCertificate);
            secure->setPrivateKey(FOwner.FKey);
            // The certificate and key must be set before the handshake starts. From here on the
            // socket delivers decrypted bytes, so the request parsing below is the same with and
            // without TLS.
            secure->startServerEncryption();
            socket = secure;
        }
        auto state = std::make_shared<TConnectionState>();
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            // The signal comes whichever side closed, so connections ended by the server's own
            // behaviour are counted too.
            ++FOwner.FClosedConnections;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state] {
            const QByteArray data = socket->readAll();
            // Once a tunnel is open the bytes belong to the other end: they are passed on unparsed
            // and do not count as requests.
            if (state->Relay) {
                state->Relay->write(data);
                return;
            }
            // Request bodies are skipped; each behaviour answers at the end of a request's headers.
            state->Pending += data;
            // One read may hold part of a request or several requests, so the loop runs until it
            // needs more data. With BodyLeft 30 and 100 bytes pending, 30 are dropped and the
            // other 70 are searched for the next header end; with only 20 pending, BodyLeft falls
            // to 10 and the loop waits.
            for (;;) {
                const qsizetype skipped = qMin(state->BodyLeft, state->Pending.size());
                state->Pending.remove(0, skipped);
                state->BodyLeft -= skipped;
                if (state->BodyLeft > 0)
                    return;
                // Reached only when BodyLeft is 0, so the client has sent its whole request before
                // the connection closes. A second request without a body closes at once.
                if (state->DropWhenRead) {
                    socket->disconnectFromHost();
                    return;
                }
                const qsizetype end = state->Pending.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = state->Pending.left(end + 4);
                state->Pending.remove(0, end + 4);
                state->BodyLeft = ContentLength(head);
                {
                    QMutexLocker lock(&FOwner.FLock);
                    FOwner.FLastRequestHead = head;
                }
                // Counted after the head is stored, so a test that sees the new count finds this
                // head or a later one.
                ++FOwner.FRequests;
                Answer(socket, *state, head);
                if (state->Relay)
                    return;
            }
        });
    }

private:
    struct TConnectionState {
        QByteArray Pending; // received and not yet read as a request
        qsizetype BodyLeft = 0;
        QPointer<QTcpSocket> Relay; // the tunnel's other end
        int Answered = 0;
        bool DropWhenRead = false; // close once the current request's body is in
    };

    // The name is matched in any case and takes 15 characters with its colon; trimming removes the
    // space and the trailing carriage return, so "Content-Length: 12" gives 12. A missing or
    // unreadable length counts as 0, meaning no body.
    static qsizetype ContentLength(const QByteArray& head) {
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        return 0;
    }

    void Answer(QTcpSocket* socket, TConnectionState& state, const QByteArray& head) {
        // Read at each request, not once a connection, so a change made by Serve also reaches the
        // next request on a connection already open.
        switch (FOwner.FBehaviour.load()) {
        case THostileServer::TBehaviour::Tunnel:
            OpenTunnel(socket, state, head);
            return;
        case THostileServer::TBehaviour::Raw:
            socket->write(FOwner.FRaw);
            socket->disconnectFromHost();
            return;
        case THostileServer::TBehaviour::DropSecond:
            // The count belongs to the connection: a client that reconnects after the drop gets
            // the raw bytes again for its first request.
            if (state.Answered++ == 0)
                socket->write(FOwner.FRaw);
            else
                state.DropWhenRead = true;
            return;
        case THostileServer::TBehaviour::EndlessChunked:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n");
            // The chunk size is hexadecimal: 10000 is 65536, which must stay equal to BlockSize or
            // the framing breaks. The closing zero chunk is never sent.
            Pump(socket, -1, "10000\r\n", "\r\n");
            return;
        case THostileServer::TBehaviour::EndlessPlain:
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
            Pump(socket, -1, {}, {});
            return;
        case THostileServer::TBehaviour::File: {
            const qint64 size = FOwner.FFileSize;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          QByteArray::number(size) + "\r\n\r\n");
            Pump(socket, size, {}, {});
            return;
        }
        }
    }

    void OpenTunnel(QTcpSocket* socket, TConnectionState& state, const QByteArray& head) {
        // "CONNECT 127.0.0.1:8443 HTTP/1.1": tunnels lead to this machine only.
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        // value() gives an empty string for a missing word, so a short or malformed request line
        // ends in the 403 below instead of reading past the list.
        const QList<QByteArray> target = words.value(1).split(':');
        if (words.value(0) != "CONNECT" || target.value(0) != "127.0.0.1" || target.size() != 2) {
            socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // As a child of the client's socket, the relay is deleted with it.
        auto* relay = new QTcpSocket(socket);
        state.Relay = relay;
        connect(relay, &QTcpSocket::connected, socket,
                [socket] { socket->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
        connect(relay, &QTcpSocket::readyRead, socket, [socket, relay] { socket->write(relay->readAll()); });
        connect(relay, &QTcpSocket::disconnected, socket, [socket] { socket->disconnectFromHost(); });
        // A refused connection reports an error without ever having connected, so this closes the
        // client's side where the disconnected signal would not come.
        connect(relay, &QTcpSocket::errorOccurred, socket, [socket] { socket->disconnectFromHost(); });
        relay->connectToHost(QHostAddress::LocalHost, target.value(1).toUShort());
    }

    // Writes blocks as fast as the client takes them, each framed by before and after, until size body
    // bytes are out (-1: without end) or the client leaves.
    void Pump(QTcpSocket* socket, qint64 size, const QByteArray& before, const QByteArray& after) {
        // Shared because the lambda is copied into the connection: the first call below and the
        // later calls by signal must go on from the same count.
        auto sent = std::make_shared<qint64>(0);
        const auto fill = [this, socket = QPointer<QTcpSocket>(socket), size, before, after, sent] {
            while (socket && socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < MaxQueued && (size < 0 || *sent < size)) {
                // The last block is cut to what is left: a size of 100000 goes out as 65536 and
                // then 34464 bytes. The queue is tested before each write, so it may pass
                // MaxQueued by up to one framed block.
                const qint64 count = size < 0 ? BlockSize : qMin(BlockSize, size - *sent);
                socket->write(before + FileBlock().first(count) + after);
                *sent += count;
                // Counts body bytes only, without the chunk framing.
                FOwner.FBodyBytesSent += count;
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, fill);
        fill();
    }

    THostileServer& FOwner;
};

THostileServer::THostileServer() : THostileServer(QSslCertificate(), QSslKey()) {}

THostileServer::THostileServer(const QSslCertificate& certificate, const QSslKey& key)
    : FThread(std::make_unique<QThread>()), FCertificate(certificate), FKey(key) {
    auto* endpoint = new THostileEndpoint(*this);
    FEndpoint = endpoint;
    endpoint->moveToThread(FThread.get());
    FThread->start();
    // listen only tells success or failure here, so the port is asked for separately and 0 stands
    // for failure. The call blocks until the lambda has run, which makes FPort valid for the test
    // below.
    QMetaObject::invokeMethod(
        endpoint, [&] { FPort = endpoint->listen(QHostAddress::LocalHost, 0) ? endpoint->serverPort() : 0; },
        Qt::BlockingQueuedConnection);
    if (FPort == 0) {
        Stop();
        throw Exception(QStringLiteral("O servidor hostil não conseguiu escutar em 127.0.0.1."));
    }
}

THostileServer::~THostileServer() {
    Stop();
}

void THostileServer::Stop() {
    // Makes a second call harmless, since the first one clears the pointer.
    if (FEndpoint == nullptr)
        return;
    // The endpoint and its sockets are deleted on their own thread.
    QMetaObject::invokeMethod(
        FEndpoint, [this] { delete FEndpoint; }, Qt::BlockingQueuedConnection);
    FEndpoint = nullptr;
    FThread->quit();
    FThread->wait();
}

QString THostileServer::URL(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2/").arg(FCertificate.isNull() ? "http" : "https").arg(FPort) +
           path;
}

QByteArray THostileServer::LastRequestHead() const {
    QMutexLocker lock(&FLock);
    return FLastRequestHead;
}

void THostileServer::Serve(TBehaviour behaviour, const QByteArray& raw, qint64 fileSize) {
    FRaw = raw;
    FFileSize = fileSize;
    // Stored last, so a request that sees the new behaviour also sees the bytes and size that go
    // with it.
    FBehaviour = behaviour;
}

char THostileServer::FileByte(qint64 offset) {
    // Repeats every block but varies within it, so a shifted, lost or repeated piece shows.
    const qint64 i = offset % BlockSize;
    // Values stay between 0 and 250: offset 0 gives 7, offset 1 gives 38, offset 251 gives 8, and
    // offset 65536 starts again at 7.
    return char((i * 31 + i / 251 + 7) % 251);
}
