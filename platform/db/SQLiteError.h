#pragma once
// Turns a failed SQLite call into the project's exception, with the text a user reads.
// Used only inside platform/db; any thread, with the connection of that thread.

#include <QString>

struct sqlite3;

// The message for a failure: Portuguese for a database another connection holds locked, SQLite's own
// text (or detail, when given) for the rest.
QString SQLiteErrorMessage(sqlite3* handle, int code, const char* detail = nullptr);

// Raises Exception with SQLiteErrorMessage for the connection's last failure.
[[noreturn]] void RaiseSQLiteError(sqlite3* handle, int code, const char* detail = nullptr);
