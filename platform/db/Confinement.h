#pragma once
// Keeps a connection's statements inside its own database file while it lives: attaching or
// detaching another file (VACUUM INTO attaches its target underneath) and loading extensions are
// refused, everything else runs as before. For SQL that comes from outside the system.
// Thread of its connection.

#include <QString>

class TConnection;

class TConfinement final {
public:
    explicit TConfinement(TConnection& connection);
    ~TConfinement();
    TConfinement(const TConfinement&) = delete;
    TConfinement& operator=(const TConfinement&) = delete;

    // The command refused last, as a script writes it ("ATTACH", "DETACH", "VACUUM INTO",
    // "load_extension"); empty while nothing was refused.
    const QString& Refused() const { return FRefused; }

private:
    static int Authorize(void* self, int action, const char* first, const char* second, const char* database,
                         const char* trigger);

    TConnection& FConnection;
    QString FRefused;
};
