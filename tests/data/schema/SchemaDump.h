#pragma once
// Reads a database's schema, or a hand-written expected schema, into one comparable form:
// per table its columns in order, then its foreign keys and indexes sorted. Main thread.

#include <QMap>
#include <QString>
#include <QStringList>

class TConnection;

using TSchema = QMap<QString, QStringList>;

TSchema DumpSchema(TConnection& db);
// A fixture of tests/data/fixtures, by file name.
TSchema ReadSchemaFixture(const QString& fileName);
// The differences between two schemas, one table at a time; empty when they agree.
QString CompareSchemas(const TSchema& expected, const TSchema& actual);
