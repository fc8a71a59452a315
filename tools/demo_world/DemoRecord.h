#pragma once
// One record of the demo world in both of the forms it travels in: the members of the gateway's JSON
// and the columns of the company database, described once so the two never disagree. Plain values;
// any thread.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TJSONObject;
class TJSONArray;
class TConnection;

// How a value is written on each side.
enum class TDemoKind {
    Text,       // JSON text, text column
    Integer,    // JSON number, integer column
    NumberText, // JSON text such as "12.50", numeric column
    Real,       // JSON number, numeric column
    Date,       // JSON "dd/mm/yyyy", column "yyyy-mm-dd"
    Boolean,    // JSON true/false, column 1/0
    Flag,       // JSON "S"/"N", column 1/0
    CRC         // the CRC-32 text of the picture whose key is the value, on both sides
};

// The CRC-32 text of a picture of the world, by its key.
using TDemoCRC = std::function<QString(const QString& picture)>;

struct TDemoField {
    QString Member; // empty: the database alone holds it
    QString Column; // empty: the JSON alone carries it
    QVariant Value;
    TDemoKind Kind = TDemoKind::Text;
};

struct TDemoRecord;

// A nested array of a record, and the table its records go to.
struct TDemoChildren {
    QString Member; // empty: the database alone holds these rows
    QString Table;  // empty: the JSON alone carries them
    QList<TDemoRecord> Records;
};

struct TDemoRecord {
    QList<TDemoField> Fields;
    QList<TDemoChildren> Children;

    TDemoRecord& Add(const QString& member, const QString& column, const QVariant& value,
                     TDemoKind kind = TDemoKind::Text);
    TDemoRecord& Text(const QString& member, const QString& column, const QString& value) {
        return Add(member, column, value, TDemoKind::Text);
    }
    TDemoRecord& Int(const QString& member, const QString& column, qint64 value) {
        return Add(member, column, value, TDemoKind::Integer);
    }
    TDemoRecord& Real(const QString& member, const QString& column, double value) {
        return Add(member, column, value, TDemoKind::Real);
    }
    TDemoRecord& NumberText(const QString& member, const QString& column, double value) {
        return Add(member, column, value, TDemoKind::NumberText);
    }
    TDemoRecord& Date(const QString& member, const QString& column, const QDate& value) {
        return Add(member, column, value, TDemoKind::Date);
    }
    TDemoRecord& Bool(const QString& member, const QString& column, bool value) {
        return Add(member, column, value, TDemoKind::Boolean);
    }
    TDemoRecord& Flag(const QString& member, const QString& column, bool value) {
        return Add(member, column, value, TDemoKind::Flag);
    }
    TDemoRecord& CRC(const QString& member, const QString& column, const QString& picture) {
        return Add(member, column, picture, TDemoKind::CRC);
    }
    TDemoRecord& Nest(const QString& member, const QString& table, QList<TDemoRecord> records);

    // The value of a member (or, when no member has that name, of a column); null when absent.
    QVariant Value(const QString& name) const;
    QString Str(const QString& name) const { return Value(name).toString(); }

    std::unique_ptr<TJSONObject> ToJSON(const TDemoCRC& crc) const;
};

// A table of the world: the member of the update document that carries it and the table it fills.
struct TDemoTable {
    QString Key;
    QString Table; // empty: not kept in the company database
    QList<TDemoRecord> Records;
    // Filled by the gateway with what changed since a date the device sends; else sent whole.
    bool Datada = false;
};

std::unique_ptr<TJSONArray> RecordsToJSON(const QList<TDemoRecord>& records, const TDemoCRC& crc);

// Inserts the records, and their nested rows, into their tables.
void InsertRecords(TConnection& db, const QString& table, const QList<TDemoRecord>& records,
                   const TDemoCRC& crc);
