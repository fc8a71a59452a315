#pragma once
// An HTTP server on 127.0.0.1 that answers as a broken or hostile server would: a body that never ends,
// bytes that are not well-formed HTTP, or a large file sent as fast as the client takes it; or, as a
// proxy, opens CONNECT tunnels to 127.0.0.1. It writes raw bytes on a QTcpServer, so nothing on its side
// tidies the answer up, optionally over TLS. Set up and read from the test's thread; it answers on a
// thread of its own.

#include <QByteArray>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <atomic>
#include <memory>

class QThread;
class QObject;

class THostileServer final {
public:
    enum class TBehaviour {
        EndlessChunked, // status 200, chunks of 64 KB without end
        EndlessPlain,   // status 200 with neither length nor chunks, bytes until the client leaves
        Raw,            // the given bytes exactly, then the connection closes
        File,           // status 200 with Content-Length, FileByte(offset) for each byte
        Tunnel,         // a proxy's answer to CONNECT: a tunnel to that port of 127.0.0.1 (nowhere else)
        // the given bytes for a connection's first request; its second is read whole and the connection
        // closes without an answer, as a gateway that took a request and then fell over
        DropSecond,
    };

    THostileServer();
    // Every connection is TLS, with this certificate and its key.
    THostileServer(const QSslCertificate& certificate, const QSslKey& key);
    ~THostileServer();
    THostileServer(const THostileServer&) = delete;
    THostileServer& operator=(const THostileServer&) = delete;

    quint16 Port() const { return FPort; }
    // "http://127.0.0.1:<port>/" (https with a certificate) followed by path.
    QString URL(const QString& path = {}) const;

    // How the next connections are answered (EndlessChunked until set).
    void Serve(TBehaviour behaviour, const QByteArray& raw = {}, qint64 fileSize = 0);

    // Body bytes handed to the network so far, over every connection.
    qint64 BodyBytesSent() const { return FBodyBytesSent; }
    // Connections whose client has gone away.
    int ClosedConnections() const { return FClosedConnections; }
    // Requests received, over every connection, counted at the end of their headers.
    int Requests() const { return FRequests; }
    // The request line and headers of the last request received.
    QByteArray LastRequestHead() const;

    // The byte at that offset of the file sent by TBehaviour::File.
    static char FileByte(qint64 offset);

private:
    friend class THostileEndpoint;
    void Stop();

    std::unique_ptr<QThread> FThread;
    QObject* FEndpoint = nullptr; // lives and dies on FThread
    quint16 FPort = 0;
    const QSslCertificate FCertificate;
    const QSslKey FKey;
    mutable QMutex FLock;
    QByteArray FLastRequestHead;
    std::atomic<TBehaviour> FBehaviour{TBehaviour::EndlessChunked};
    QByteArray FRaw; // written before the connections that read it start
    std::atomic<qint64> FFileSize{0};
    std::atomic<qint64> FBodyBytesSent{0};
    std::atomic<int> FClosedConnections{0};
    std::atomic<int> FRequests{0};
};
