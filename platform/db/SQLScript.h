#pragma once
// Splits SQL text into its statements the way SQLite reads it, so that quotes, comments
// and trigger bodies never split a statement. Pure function; any thread.

#include <QString>
#include <QStringList>

// The complete statements of the text, each trimmed and without its closing ";";
// a last statement without ";" counts too. Empty statements are left out.
QStringList SplitSQLScript(const QString& sql);
