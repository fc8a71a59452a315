#include "platform/net/HTTPConnectionPool.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThreadStorage>
#include <vector>

namespace {

// Servers commonly close idle connections after 5 to 60 s; an older one is not worth the retry.
constexpr qint64 MaxIdleMs = 30000;
constexpr std::size_t MaxIdlePerThread = 8;

struct TIdleConnection {
    QString Destination;
    std::unique_ptr<QTcpSocket> Socket;
    QElapsedTimer Since;
};

using TPool = std::vector<TIdleConnection>;

TPool& ThreadPool() {
    // Deleted, with its sockets, when the thread ends.
    static QThreadStorage<TPool*> pools;
    if (!pools.hasLocalData())
        pools.setLocalData(new TPool);
    return *pools.localData();
}

bool Usable(const TIdleConnection& idle) {
    QTcpSocket& socket = *idle.Socket;
    if (idle.Since.elapsed() >= MaxIdleMs || socket.state() != QAbstractSocket::ConnectedState)
        return false;
    // The server's close waits unread until someone looks; looking now, without waiting, keeps a
    // request from being written to a connection that is already gone, where a form post could not
    // safely go again. Bytes waiting on an idle connection belong to no request: the server is
    // confused or closing.
    socket.waitForReadyRead(0);
    return socket.state() == QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0;
}

} // namespace

std::unique_ptr<QTcpSocket> HTTPConnectionPool::Take(const QString& destination) {
    TPool& pool = ThreadPool();
    std::erase_if(pool, [](const TIdleConnection& idle) { return !Usable(idle); });
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        if (it->Destination == destination) {
            std::unique_ptr<QTcpSocket> socket = std::move(it->Socket);
            pool.erase(std::next(it).base());
            return socket;
        }
    return nullptr;
}

void HTTPConnectionPool::Give(const QString& destination, std::unique_ptr<QTcpSocket> socket) {
    TPool& pool = ThreadPool();
    if (pool.size() >= MaxIdlePerThread)
        pool.erase(pool.begin());
    TIdleConnection idle{destination, std::move(socket), {}};
    idle.Since.start();
    pool.push_back(std::move(idle));
}
