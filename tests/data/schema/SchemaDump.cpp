#include "tests/data/schema/SchemaDump.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/PastaTestes.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTextStream>

namespace {

using TSchema = QMap<QString, QStringList>;

QString FixtureFolder() {
    return PastaTestes("data/fixtures/");
}

// Columns keep their order; foreign keys and indexes are compared as sets.
QStringList Normalized(const QString& header, const QStringList& columns, QStringList others) {
    // The list is taken by value, so sorting it leaves the caller's copy alone. Duplicates
    // survive: two identical foreign keys need two fixture lines.
    others.sort();
    return QStringList{header} + columns + others;
}

TSchema DumpSchema(TConnection& db) {
    TSchema schema;
    // The name filter leaves out SQLite's own tables, such as sqlite_sequence, which appears once
    // a table uses AUTOINCREMENT.
    TQuery tables(&db,
                  "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    for (tables.Open(); !tables.Eof(); tables.Next()) {
        const QString table = tables.FieldByName("name").AsString();
        const bool autoincrement =
            tables.FieldByName("sql").AsString().contains("AUTOINCREMENT", Qt::CaseInsensitive);
        QStringList columns, others;

        TQuery info(&db, "SELECT * FROM pragma_table_info(:t) ORDER BY cid");
        info.ParamByName("t", table);
        for (info.Open(); !info.Eof(); info.Next()) {
            QStringList attributes;
            if (info.FieldByName("notnull").AsInteger() != 0)
                attributes << "not null";
            // pk is 0 outside the primary key and otherwise the column's place in it from 1, so a
            // key over (a, b) gives "pk 1" and "pk 2".
            if (info.FieldByName("pk").AsInteger() > 0)
                attributes << "pk " + info.FieldByName("pk").AsString();
            if (!info.FieldByName("dflt_value").IsNull())
                attributes << "default " + info.FieldByName("dflt_value").AsString();
            // An INTEGER column id that is the whole key becomes "column id | integer | pk 1";
            // with no attributes the line ends at the second bar.
            QString line =
                QString("column %1 | %2 |")
                    .arg(info.FieldByName("name").AsString(), info.FieldByName("type").AsString().toLower());
            if (!attributes.isEmpty())
                line += " " + attributes.join(' ');
            columns << line;
        }

        // A key over several columns comes back as one row per column, and so gives several lines.
        TQuery keys(&db, "SELECT * FROM pragma_foreign_key_list(:t)");
        keys.ParamByName("t", table);
        for (keys.Open(); !keys.Eof(); keys.Next())
            others << QString("fk %1 -> %2.%3 update %4 delete %5")
                          .arg(keys.FieldByName("from").AsString(), keys.FieldByName("table").AsString(),
                               keys.FieldByName("to").AsString(), keys.FieldByName("on_update").AsString(),
                               keys.FieldByName("on_delete").AsString());

        // Origin 'c' means made by CREATE INDEX; the indexes SQLite builds itself for UNIQUE and
        // PRIMARY KEY constraints stay out.
        TQuery indexes(&db, "SELECT name, \"unique\" FROM pragma_index_list(:t) WHERE origin = 'c'");
        indexes.ParamByName("t", table);
        for (indexes.Open(); !indexes.Eof(); indexes.Next()) {
            const QString index = indexes.FieldByName("name").AsString();
            // Column order matters in an index, so (a, b) and (b, a) must give different lines.
            TQuery parts(&db, "SELECT name FROM pragma_index_info(:i) ORDER BY seqno");
            parts.ParamByName("i", index);
            QStringList names;
            for (parts.Open(); !parts.Eof(); parts.Next())
                names << parts.FieldByName("name").AsString();
            const bool unique = indexes.FieldByName("unique").AsInteger() != 0;
            others << QString("%1index %2 (%3)").arg(unique ? "unique " : "", index, names.join(", "));
        }
        schema[table] =
            Normalized("table " + table + (autoincrement ? " autoincrement" : ""), columns, others);
    }
    return schema;
}

TSchema ReadSchemaFixture(const QString& fileName) {
    QFile file(FixtureFolder() + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    TSchema schema;
    QString table, header;
    QStringList columns, others;
    // Stores the table gathered so far and empties both lists. The first call finds no table name
    // yet and stores nothing.
    auto flush = [&] {
        if (!table.isEmpty())
            schema[table] = Normalized(header, columns, others);
        columns.clear();
        others.clear();
    };
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("table ")) {
            flush();
            header = line;
            // "table pedido autoincrement" is filed under pedido, while the whole line stays as
            // header and is compared too.
            table = line.split(' ').at(1);
        } else if (line.startsWith("column ")) {
            columns << line;
        } else {
            others << line;
        }
    }
    // No header follows the last table, so it is stored here.
    flush();
    return schema;
}

} // namespace

QString SchemaDifferences(TConnection& db, const QString& fixture) {
    const TSchema expected = ReadSchemaFixture(fixture);
    // An unreadable file and one without tables both end here, instead of listing the database's
    // tables as unexpected.
    if (expected.isEmpty())
        return "no expected schema in " + FixtureFolder() + fixture;
    const TSchema actual = DumpSchema(db);
    QString differences;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            differences += "missing table " + it.key() + "\n";
        else if (actual[it.key()] != it.value())
            differences += "table " + it.key() + "\n  expected:\n    " + it.value().join("\n    ") +
                           "\n  actual:\n    " + actual[it.key()].join("\n    ") + "\n";
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key()))
            differences += "unexpected table " + it.key() + "\n";
    return differences;
}
