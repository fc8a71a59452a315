/*
 * Maps declared SQL types to field types and converts a stored value to the type the caller asks
 * for. SQLite lets a column hold a value of another kind than its declared type, so the
 * conversions look at both: FType says how the value is meant, FValue.typeId() how it actually
 * came. Text goes through the parse helpers, which raise through NotA, and the conversions lean on
 * each other, as AsString does on AsBoolean and AsDateTime.
 */
#include "platform/db/Field.h"

#include "platform/sys/Exception.h"
#include "platform/text/DateText.h"
#include "platform/text/DayNumber.h"
#include "platform/text/NumberText.h"

#include <cmath>

// The first match wins, so the order counts: "DATE" alone is a date while "DATETIME" and
// "TIMESTAMP" fall to the next test, and "BLOB_TEXT" must be caught before the tests for TEXT and
// BLOB. A size does no harm: "VARCHAR(20)" gives ftString.
TFieldType FieldTypeOfDeclared(const QString& declared) {
    const QString type = declared.trimmed().toUpper();
    if (type.isEmpty())
        return TFieldType::ftUnknown;
    if (type.startsWith("BOOL"))
        return TFieldType::ftBoolean;
    if (type == "DATE")
        return TFieldType::ftDate;
    if (type.contains("DATE") || type.contains("TIME"))
        return TFieldType::ftDateTime;
    if (type == "BLOB_TEXT" || type.contains("MEMO") || type.contains("CLOB"))
        return TFieldType::ftMemo;
    if (type.contains("INT"))
        return TFieldType::ftInteger;
    if (type.contains("CHAR") || type.contains("TEXT") || type.contains("STRING"))
        return TFieldType::ftString;
    if (type.contains("BLOB"))
        return TFieldType::ftBlob;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB") || type.contains("NUMERIC") ||
        type.contains("DECIMAL") || type.contains("MONEY") || type.contains("CURRENCY"))
        return TFieldType::ftFloat;
    return TFieldType::ftUnknown;
}

TField::TField(QString name, TFieldType type, QVariant value)
    : FName(std::move(name)), FType(type), FValue(std::move(value)) {}

namespace {

[[noreturn]] void NotA(const QString& what, const QString& text) {
    throw EConvertError(QString("'%1' não é um valor %2 válido").arg(text, what));
}

double ParseDouble(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        NotA("numérico", text);
    return value;
}

// Blank text is day 0. Text that fits none of the formats may still be a day number kept as text:
// "2.5" fits none, parses as 2.5 and goes to DayNumber. Anything else raises.
QDateTime ParseDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return DayNumber::Zero();
    for (const char* format : {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss.zzz",
                               "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime value = QDateTime::fromString(t, format);
        if (value.isValid())
            return value;
    }
    bool ok = false;
    const double days = t.toDouble(&ok);
    if (ok)
        return DayNumber::ToDateTime(days);
    NotA("de data", text);
}

} // namespace

QString TField::AsString() const {
    if (FValue.isNull())
        return {};
    switch (FType) {
    case TFieldType::ftBoolean:
        return AsBoolean() ? "True" : "False";
    case TFieldType::ftFloat:
        // A float kept as text is returned as written, neither parsed nor reformatted, so it
        // cannot raise here.
        return FValue.typeId() == QMetaType::QString ? FValue.toString() : FloatToStr(FValue.toDouble());
    case TFieldType::ftDate:
        return DateToStr(AsDateTime());
    case TFieldType::ftDateTime:
        return DateTimeToStr(AsDateTime());
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
        return FValue.typeId() == QMetaType::QByteArray ? QString::fromUtf8(FValue.toByteArray())
                                                        : FValue.toString();
    default:
        // A fraction can sit under a column of another type; it gets the same text form as in a
        // float field.
        if (FValue.typeId() == QMetaType::Double)
            return FloatToStr(FValue.toDouble());
        return FValue.toString();
    }
}

qint64 TField::AsLargeInt() const {
    if (FValue.isNull())
        return 0;
    switch (FValue.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return FValue.toLongLong();
    case QMetaType::Double:
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        return static_cast<qint64>(std::llround(FValue.toDouble()));
    default: {
        const QString text = FValue.toString().trimmed();
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            return value;
        // Only a boolean field accepts words here: "t" gives 1, while the text "2.5" in an integer
        // field raises.
        if (FType == TFieldType::ftBoolean)
            return AsBoolean() ? 1 : 0;
        NotA("inteiro", text);
    }
    }
}

int TField::AsInteger() const {
    return static_cast<int>(AsLargeInt());
}

double TField::AsFloat() const {
    if (FValue.isNull())
        return 0;
    switch (FValue.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return FValue.toDouble();
    default:
        // Dates kept as text become day numbers; ParseDouble would refuse "2024-01-31".
        if (FType == TFieldType::ftDate || FType == TFieldType::ftDateTime)
            return DayNumber::FromDateTime(AsDateTime());
        return ParseDouble(FValue.toString());
    }
}

// Words are matched trimmed and in any case; other text must be a number, so "2" is true and "yes"
// raises.
bool TField::AsBoolean() const {
    if (FValue.isNull())
        return false;
    switch (FValue.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return FValue.toDouble() != 0;
    default: {
        const QString text = FValue.toString().trimmed().toLower();
        if (text == "true" || text == "t" || text == "s" || text == "y")
            return true;
        if (text == "false" || text == "f" || text == "n" || text.isEmpty())
            return false;
        return ParseDouble(text) != 0;
    }
    }
}

QDateTime TField::AsDateTime() const {
    if (FValue.isNull())
        return DayNumber::Zero();
    switch (FValue.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return DayNumber::ToDateTime(FValue.toDouble());
    case QMetaType::QDateTime:
        return FValue.toDateTime();
    case QMetaType::QDate:
        return QDateTime(FValue.toDate(), QTime(0, 0));
    default:
        return ParseDateTime(FValue.toString());
    }
}

QByteArray TField::AsBytes() const {
    if (FValue.isNull())
        return {};
    if (FValue.typeId() == QMetaType::QByteArray)
        return FValue.toByteArray();
    // Goes by the field type, so a boolean 1 gives the bytes of "True".
    return AsString().toUtf8();
}
