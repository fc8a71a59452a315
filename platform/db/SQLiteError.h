#pragma once
// Turns a failed SQLite call into the project's exception, with the text a user reads.
// Used only inside platform/db; any thread, with the connection of that thread.

#include <QString>

struct sqlite3;

// What went wrong, in Portuguese, for the failures a user can meet (a file that is no database or is
// damaged, one that cannot be opened or written, a full disk, a broken constraint); empty for others.
QString SQLiteFailureText(int code);

// The message for a failure: Portuguese for a database another connection holds locked; the file's
// full path and SQLiteFailureText followed by SQLite's own text (or detail, when given) for the
// failures it names; SQLite's own text alone for the rest.
QString SQLiteErrorMessage(sqlite3* handle, int code, const char* detail = nullptr);

// Raises Exception with SQLiteErrorMessage for the connection's last failure.
[[noreturn]] void RaiseSQLiteError(sqlite3* handle, int code, const char* detail = nullptr);
