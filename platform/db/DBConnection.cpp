/*
 * Opens a database file on demand and closes it again, running optional hooks around both;
 * Connection() goes through Open, so callers need no call of their own first.
 */
#include "platform/db/DBConnection.h"

#include "platform/db/Connection.h"
#include "platform/sys/Exception.h"

TDBConnection::TDBConnection() = default;
TDBConnection::~TDBConnection() = default;

void TDBConnection::Open() {
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect();
    // Checked after BeforeConnect, since that hook may set the path.
    if (FDatabase.isEmpty())
        throw Exception("Nenhum banco de dados foi informado para a conexão.");
    FConnection = std::make_unique<TConnection>(FDatabase);
    if (!AfterConnect)
        return;
    try {
        AfterConnect(*FConnection);
    } catch (...) {
        Close();
        throw;
    }
}

void TDBConnection::Close() {
    if (!Connected())
        return;
    if (BeforeDisconnect)
        BeforeDisconnect();
    FConnection.reset();
}

TConnection& TDBConnection::Connection() {
    Open();
    return *FConnection;
}
