#pragma once
// Checks and replacements of whole database files, for files that arrive from outside before they
// take the place of a database. No connection may hold either file open. Any thread.

#include <QString>

// Whether the file holds a whole SQLite database: it begins with SQLite's header, opens read-only
// and its quick integrity check answers "ok". The file is left as it was.
bool IsWholeDatabase(const QString& path);

// Puts the file `source` in the place of `target` in one step, once its bytes are on disk, so that
// `target` is always either the old file or the whole new one. False, with both left as they were,
// when the file system refuses.
bool ReplaceDatabaseFile(const QString& source, const QString& target);
