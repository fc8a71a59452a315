#pragma once
// A database connection with a stable identity that is opened and closed again, like a
// connection component: BeforeConnect names the file, AfterConnect prepares it, and users
// reach the open file through Connection(), which opens on demand.
// Belongs to one thread at a time, as its open file does.

#include <QString>
#include <functional>
#include <memory>

class TConnection;

class TDBConnection final {
public:
    TDBConnection();
    ~TDBConnection();
    TDBConnection(const TDBConnection&) = delete;
    TDBConnection& operator=(const TDBConnection&) = delete;

    // Runs before every open; may change Database.
    std::function<void()> BeforeConnect;
    // Runs after every open, with the connection already usable; when it raises, the
    // connection is closed again and the error reaches the caller of Open.
    std::function<void(TConnection&)> AfterConnect;
    // Runs before Close closes an open connection, while it is still usable (not on destruction).
    std::function<void()> BeforeDisconnect;

    const QString& Database() const { return FDatabase; }
    void setDatabase(const QString& path) { FDatabase = path; }

    bool Connected() const { return FConnection != nullptr; }
    // Opens the file of Database; does nothing when already open.
    void Open();
    void Close();
    // The open file, opened first when closed.
    TConnection& Connection();

private:
    QString FDatabase;
    std::unique_ptr<TConnection> FConnection;
};
