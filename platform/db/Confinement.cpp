#include "platform/db/Confinement.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace {

// Whether a statement of the connection is running now: an ATTACH prepared meanwhile is one that
// SQLite runs underneath it (VACUUM), not one the script wrote.
bool InsideRunningStatement(sqlite3* handle) {
    for (sqlite3_stmt* statement = sqlite3_next_stmt(handle, nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(handle, statement))
        if (sqlite3_stmt_busy(statement))
            return true;
    return false;
}

} // namespace

TConfinement::TConfinement(TConnection& connection) : FConnection(connection) {
    sqlite3_db_config(FConnection.Handle(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_set_authorizer(FConnection.Handle(), &TConfinement::Authorize, this);
}

TConfinement::~TConfinement() {
    sqlite3_set_authorizer(FConnection.Handle(), nullptr, nullptr);
}

int TConfinement::Authorize(void* self, int action, const char* first, const char* second, const char*,
                            const char*) {
    auto* confinement = static_cast<TConfinement*>(self);
    switch (action) {
    case SQLITE_ATTACH:
        // A plain VACUUM rebuilds the file through a temporary database with no name; VACUUM INTO
        // names the file it writes.
        if (InsideRunningStatement(confinement->FConnection.Handle())) {
            if (first != nullptr && *first == '\0')
                return SQLITE_OK;
            confinement->FRefused = QStringLiteral("VACUUM INTO");
        } else {
            confinement->FRefused = QStringLiteral("ATTACH");
        }
        return SQLITE_DENY;
    case SQLITE_DETACH:
        confinement->FRefused = QStringLiteral("DETACH");
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        if (second != nullptr && sqlite3_stricmp(second, "load_extension") == 0) {
            confinement->FRefused = QStringLiteral("load_extension");
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}
