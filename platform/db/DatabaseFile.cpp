#include "platform/db/DatabaseFile.h"

#include <QFile>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace {

bool HasSQLiteHeader(const QString& path) {
    static const QByteArray header("SQLite format 3\0", 16);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(header.size()) == header;
}

// Every answer row of the quick check; a whole database gives exactly one, "ok".
bool QuickCheckPasses(sqlite3* handle) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    int rows = 0;
    bool ok = true;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        ok = ok && text != nullptr && qstrcmp(text, "ok") == 0;
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE && rows == 1 && ok;
}

// Asks the file system to write the file's bytes out before the file takes another's place, so a
// power cut after the rename never leaves an empty or partial database under the old name.
bool SyncToDisk(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

} // namespace

bool IsWholeDatabase(const QString& path) {
    if (!HasSQLiteHeader(path))
        return false;
    sqlite3* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const bool opened = sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    const bool whole = opened && QuickCheckPasses(handle);
    sqlite3_close(handle);
    return whole;
}

bool ReplaceDatabaseFile(const QString& source, const QString& target) {
    if (!SyncToDisk(source))
        return false;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(), error);
    return !error;
}
