#pragma once
// One column value of a fetched row, typed by the column's declared SQL type.
// Plain value type; any thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

enum class TFieldType { ftUnknown, ftInteger, ftFloat, ftBoolean, ftDateTime, ftDate, ftString, ftMemo, ftBlob };

// The field type that a declared column type (as written in the DDL) gives.
TFieldType FieldTypeOfDeclared(const QString& declared);

class TField {
public:
    TField() = default;
    TField(QString name, TFieldType type, QVariant value);

    const QString& FieldName() const { return FName; }
    TFieldType DataType() const { return FType; }
    const QVariant& Value() const { return FValue; }
    bool IsNull() const { return FValue.isNull(); }

    // Conversions follow the data-access layer's rules: null gives 0, "", false,
    // day 0 (30/12/1899) or empty bytes; text that is no number raises EConvertError.
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

private:
    QString FName;
    TFieldType FType = TFieldType::ftUnknown;
    QVariant FValue;
};
