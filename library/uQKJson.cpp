/*
 * Builds a JSON tree in memory and writes it as compact text. Each put goes through slot, which
 * finds or appends the member and sets its kind, and then stores the scalar or takes ownership of
 * the container. The getters look at the type held in the variant and convert from it, while
 * writeTo goes by the kind, so the two must agree for scalars. ToString starts with an empty
 * string that writeTo passes down the tree, each container appending its part.
 */
#include "library/uQKJson.h"

#include "platform/sys/Exception.h"
#include "platform/text/DateText.h"
#include "platform/text/DayNumber.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <limits>

namespace uQKJson {

namespace {

// Marked noreturn so that a getter such as getDateTime can end with this call and needs no return
// value after it.
[[noreturn]] void invalidConversion() {
    throw EConvertError(QStringLiteral("Conversão de tipo de variante inválida"));
}

// A JSON string: quote and backslash escaped, control characters as escapes; everything else,
// apostrophes and accented letters included, as it is.
void writeString(QString& out, const QString& text) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    out += QChar('"');
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == '"' || c == '\\') {
            out += QChar('\\');
            out += qc;
        } else if (c == '\n') {
            out += QLatin1String("\\n");
        } else if (c < 0x20) {
            const char escape[] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 15]};
            out += QLatin1String(escape, 6);
        } else {
            out += qc;
        }
    }
    out += QChar('"');
}

// Shortest general text with "." for decimals, whatever the process settings say.
QString numberText(double value) {
    static const TFormatSettings invariant = TFormatSettings::Invariant();
    return FloatToStr(value, invariant);
}

} // namespace

int TJSONObject::IndexOf(const QString& key) const {
    for (int i = 0; i < Count(); ++i)
        if (FData[i].FKey == key)
            return i;
    return -1;
}

// A new member starts as an empty string, so kind and stored type already match before the caller
// sets anything.
int TJSONObject::InsertIndexOf(const QString& key) {
    const int i = IndexOf(key);
    if (i >= 0)
        return i;
    FData.push_back(TJSONValue{key, TJSONValueType::jvString, QString(), nullptr});
    return Count() - 1;
}

// Dropping the old container here frees it when a name is put again, also when a scalar takes its
// place. The returned reference points into the vector and holds only until the next member is
// appended.
TJSONValue& TJSONObject::slot(const QString& key, TJSONValueType kind) {
    TJSONValue& value = FData[InsertIndexOf(key)];
    value.FKind = kind;
    value.FDataObject.reset();
    return value;
}

TJSONObject& TJSONObject::put(const QString& key, std::unique_ptr<TJSONArray> value) {
    slot(key, TJSONValueType::jvArray).FDataObject = std::move(value);
    return *this;
}

TJSONObject& TJSONObject::put(const QString& key, std::unique_ptr<TJSONObject> value) {
    slot(key, TJSONValueType::jvObject).FDataObject = std::move(value);
    return *this;
}

TJSONObject& TJSONObject::put(const QString& key, bool value) {
    slot(key, TJSONValueType::jvBoolean).FData = value;
    return *this;
}

TJSONObject& TJSONObject::put(const QString& key, double value) {
    slot(key, TJSONValueType::jvDouble).FData = value;
    return *this;
}

TJSONObject& TJSONObject::put(const QString& key, int value) {
    // Widened so that the variant has a single integer type; the getters and writeTo look for
    // qint64 only.
    slot(key, TJSONValueType::jvInteger).FData = qint64(value);
    return *this;
}

TJSONObject& TJSONObject::put(const QString& key, qint64 value) {
    slot(key, TJSONValueType::jvInteger).FData = value;
    return *this;
}

TJSONObject& TJSONObject::put(const QString& key, const QString& value) {
    slot(key, TJSONValueType::jvString).FData = value;
    return *this;
}

// Without this overload a string literal would pick the bool one, because pointer to bool is a
// built-in conversion and beats the one to QString; put("a", "x") would then store true.
TJSONObject& TJSONObject::put(const QString& key, const char* value) {
    return put(key, QString::fromUtf8(value));
}

const TJSONValue& TJSONObject::member(const QString& key) const {
    const int i = IndexOf(key);
    if (i < 0)
        throw Exception(QStringLiteral("Não existe um elemento JSON com a chave especificada."));
    return FData[i];
}

// Numbers are true unless zero. Text is matched against true and false in any letter case first
// and otherwise read as a number, so "TRUE" and "2" give true and "0" gives false.
bool TJSONObject::getBoolean(const QString& key) const {
    const auto& data = member(key).FData;
    if (const bool* value = std::get_if<bool>(&data))
        return *value;
    if (const qint64* value = std::get_if<qint64>(&data))
        return *value != 0;
    if (const double* value = std::get_if<double>(&data))
        return *value != 0;
    const QString& text = std::get<QString>(data);
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return StrToFloat(text) != 0;
}

// Text is parsed as a date and time, and numbers are taken as day numbers; a boolean has no date
// meaning and ends in the conversion error.
QDateTime TJSONObject::getDateTime(const QString& key) const {
    const auto& data = member(key).FData;
    if (const QString* text = std::get_if<QString>(&data))
        return StrToDateTime(*text);
    if (const double* value = std::get_if<double>(&data))
        return DayNumber::ToDateTime(*value);
    if (const qint64* value = std::get_if<qint64>(&data))
        return DayNumber::ToDateTime(double(*value));
    invalidConversion();
}

double TJSONObject::getDouble(const QString& key) const {
    const auto& data = member(key).FData;
    if (const double* value = std::get_if<double>(&data))
        return *value;
    if (const qint64* value = std::get_if<qint64>(&data))
        return *value;
    if (const bool* value = std::get_if<bool>(&data))
        return *value ? 1 : 0;
    return StrToFloat(std::get<QString>(data));
}

int TJSONObject::getInt(const QString& key) const {
    const auto& data = member(key).FData;
    if (const qint64* value = std::get_if<qint64>(&data)) {
        // Checked before the cast, which would otherwise change the value silently: 2147483648
        // raises the error instead of turning negative.
        if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
            invalidConversion();
        return int(*value);
    }
    if (const bool* value = std::get_if<bool>(&data))
        return *value ? 1 : 0;
    // Rounds before the range test; in the default rounding mode halves go to the even neighbour,
    // so 2.5 gives 2 and 3.5 gives 4.
    const double number = std::nearbyint(getDouble(key));
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // refused too.
    if (!(std::fabs(number) <= 2147483647.0))
        invalidConversion();
    return int(number);
}

QString TJSONObject::getString(const QString& key) const {
    const auto& data = member(key).FData;
    if (const QString* text = std::get_if<QString>(&data))
        return *text;
    if (const qint64* value = std::get_if<qint64>(&data))
        return QString::number(*value);
    // Uses the process settings, unlike numberText, so the decimal sign here can differ from the
    // "." that ToString writes.
    if (const double* value = std::get_if<double>(&data))
        return FloatToStr(*value);
    return std::get<bool>(data) ? QStringLiteral("True") : QStringLiteral("False");
}

// The kind check is what makes the static_cast valid. The object keeps ownership, so the pointer
// dies when the name is put again; it is null if a null array was put.
TJSONArray* TJSONObject::getJSONArray(const QString& key) const {
    const TJSONValue& value = member(key);
    if (value.FKind != TJSONValueType::jvArray)
        invalidConversion();
    return static_cast<TJSONArray*>(value.FDataObject.get());
}

TJSONObject* TJSONObject::getJSONObject(const QString& key) const {
    const TJSONValue& value = member(key);
    if (value.FKind != TJSONValueType::jvObject)
        invalidConversion();
    return static_cast<TJSONObject*>(value.FDataObject.get());
}

// Example: put("a", 1).put("b", "x") gives {"a":1,"b":"x"}.
QString TJSONObject::ToString() const {
    QString out;
    writeTo(out);
    return out;
}

void TJSONObject::writeTo(QString& out) const {
    out += QChar('{');
    bool first = true;
    for (const TJSONValue& value : FData) {
        if (!first)
            out += QChar(',');
        first = false;
        out += QChar('"');
        out += value.FKey;
        out += QLatin1String("\":");
        switch (value.FKind) {
        case TJSONValueType::jvObject:
        case TJSONValueType::jvArray:
            // A container put as a null pointer keeps its member and is written as null.
            if (value.FDataObject)
                value.FDataObject->writeTo(out);
            else
                out += QLatin1String("null");
            break;
        case TJSONValueType::jvString:
        case TJSONValueType::jvDateTime:
            writeString(out, std::get<QString>(value.FData));
            break;
        case TJSONValueType::jvInteger:
            out += QString::number(std::get<qint64>(value.FData));
            break;
        case TJSONValueType::jvDouble:
            out += numberText(std::get<double>(value.FData));
            break;
        case TJSONValueType::jvBoolean:
            out += std::get<bool>(value.FData) ? QLatin1String("true") : QLatin1String("false");
            break;
        }
    }
    out += QChar('}');
}

// Takes ownership; obj must not be null, because writeTo calls every element without a check.
void TJSONArray::addJSONObject(std::unique_ptr<TJSONObject> obj) {
    FData.push_back(std::move(obj));
}

QString TJSONArray::ToString() const {
    QString out;
    writeTo(out);
    return out;
}

void TJSONArray::writeTo(QString& out) const {
    out += QChar('[');
    bool first = true;
    for (const auto& object : FData) {
        if (!first)
            out += QChar(',');
        first = false;
        object->writeTo(out);
    }
    out += QChar(']');
}

} // namespace uQKJson
