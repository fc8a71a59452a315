#pragma once
// Connections kept open between exchanges of one thread, by destination, so that the next request to
// the same server skips the connection set-up. Only connections whose last answer ended cleanly come
// back; a cancelled or failed exchange closes its own. The thread that uses it; each has its own.

#include <QString>
#include <memory>

class QTcpSocket;

namespace HTTPConnectionPool {

// An open connection to the destination, or null; ones left idle too long are closed on the way.
std::unique_ptr<QTcpSocket> Take(const QString& destination);
// Keeps an open connection for the next exchange with the destination.
void Give(const QString& destination, std::unique_ptr<QTcpSocket> socket);

} // namespace HTTPConnectionPool
