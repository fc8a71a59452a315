#pragma once
// Compares a database's schema with a hand-written expected one, both read into one form:
// per table its columns in order, then its foreign keys and indexes sorted. Main thread.

#include <QString>

class TConnection;

// How the database's schema differs from the fixture of that name in tests/data/fixtures,
// one table at a time; empty when they agree.
QString SchemaDifferences(TConnection& db, const QString& fixture);
