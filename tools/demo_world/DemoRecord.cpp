/*
 * Writes demo records in their two forms, JSON objects and database rows, from the same list of
 * fields. ToJSON and RecordsToJSON call each other to follow nested records, and InsertRecords
 * calls itself for the same purpose. The kind of each field decides its form on either side, and
 * an empty member or column name leaves the field out of that side. Picture checksums are asked
 * from the given function while the output is written.
 */
#include "tools/demo_world/DemoRecord.h"

#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"

#include <cmath>

namespace {

// Whole numbers as the server writes codes ("12"), others with two decimals ("129.90").
QString NumberText(double value) {
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

void PutMember(TJSONObject& object, const TDemoField& field, const TDemoCRC& crc) {
    switch (field.Kind) {
    case TDemoKind::Text:
        object.put(field.Member, field.Value.toString());
        break;
    case TDemoKind::Integer:
        // The JSON number is narrowed to int, while the column keeps all 64 bits.
        object.put(field.Member, int(field.Value.toLongLong()));
        break;
    case TDemoKind::NumberText:
        object.put(field.Member, NumberText(field.Value.toDouble()));
        break;
    case TDemoKind::Real:
        object.put(field.Member, field.Value.toDouble());
        break;
    case TDemoKind::Date:
        object.put(field.Member, field.Value.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        break;
    case TDemoKind::Boolean:
        object.put(field.Member, field.Value.toBool());
        break;
    case TDemoKind::Flag:
        object.put(field.Member, field.Value.toBool() ? "S" : "N");
        break;
    case TDemoKind::CRC:
        // The function is called for fields of this kind alone, so records without them can be
        // written with an empty one. With such a field, an empty function would throw.
        object.put(field.Member, crc(field.Value.toString()));
        break;
    }
}

QVariant ColumnValue(const TDemoField& field, const TDemoCRC& crc) {
    // Tested before the kind, so a missing value is stored as NULL instead of as an empty text or
    // zero, and a missing picture key asks for no checksum.
    if (field.Value.isNull())
        return {};
    switch (field.Kind) {
    case TDemoKind::Text:
        return field.Value.toString();
    case TDemoKind::Integer:
        return field.Value.toLongLong();
    case TDemoKind::NumberText:
    case TDemoKind::Real:
        return field.Value.toDouble();
    case TDemoKind::Date:
        return field.Value.toDate().toString(Qt::ISODate);
    case TDemoKind::Boolean:
    case TDemoKind::Flag:
        return field.Value.toBool() ? 1 : 0;
    case TDemoKind::CRC:
        return crc(field.Value.toString());
    }
    return {};
}

} // namespace

TDemoRecord& TDemoRecord::Add(const QString& member, const QString& column, const QVariant& value,
                              TDemoKind kind) {
    Fields.append({member, column, value, kind});
    return *this;
}

TDemoRecord& TDemoRecord::Nest(const QString& member, const QString& table, QList<TDemoRecord> records) {
    Children.append({member, table, std::move(records)});
    return *this;
}

QVariant TDemoRecord::Value(const QString& name) const {
    // Two passes, so that a member wins over a column of the same name wherever the two stand in
    // the record.
    for (const TDemoField& field : Fields)
        if (field.Member == name)
            return field.Value;
    for (const TDemoField& field : Fields)
        if (field.Column == name)
            return field.Value;
    return {};
}

std::unique_ptr<TJSONObject> TDemoRecord::ToJSON(const TDemoCRC& crc) const {
    auto object = std::make_unique<TJSONObject>();
    for (const TDemoField& field : Fields)
        if (!field.Member.isEmpty())
            PutMember(*object, field, crc);
    // A nested list without records is still written, as an empty array.
    for (const TDemoChildren& children : Children)
        if (!children.Member.isEmpty())
            object->put(children.Member, RecordsToJSON(children.Records, crc));
    return object;
}

std::unique_ptr<TJSONArray> RecordsToJSON(const QList<TDemoRecord>& records, const TDemoCRC& crc) {
    auto array = std::make_unique<TJSONArray>();
    for (const TDemoRecord& record : records)
        array->put(record.ToJSON(crc));
    return array;
}

void InsertRecords(TConnection& db, const QString& table, const QList<TDemoRecord>& records,
                   const TDemoCRC& crc) {
    for (const TDemoRecord& record : records) {
        // Without a table the record itself is not inserted, but its nested records are still
        // visited below and go to their own tables.
        if (!table.isEmpty()) {
            QStringList columns, names;
            TParams params;
            for (const TDemoField& field : record.Fields) {
                if (field.Column.isEmpty())
                    continue;
                columns << field.Column;
                // The placeholder takes the name of the column, which is also the name its value
                // is set under. Table and column names become part of the SQL text, while values
                // are bound.
                names << ':' + field.Column;
                params.Set(field.Column, ColumnValue(field, crc));
            }
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(','), names.join(',')),
                       params);
        }
        // Nested rows go in after the row that holds them.
        for (const TDemoChildren& children : record.Children)
            InsertRecords(db, children.Table, children.Records, crc);
    }
}
