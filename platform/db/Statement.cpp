#include "platform/db/Statement.h"

#include "platform/db/Connection.h"
#include "platform/db/SQLiteError.h"
#include "platform/sys/Exception.h"

#include <sqlite3.h>

namespace {

// Dates are kept as ISO text, which sorts and compares correctly in SQL.
QString DateText(const QDateTime& value) {
    if (value.time().msec() != 0)
        return value.toString("yyyy-MM-dd hh:mm:ss.zzz");
    return value.toString("yyyy-MM-dd hh:mm:ss");
}

} // namespace

TStatement::TStatement(const TConnection& connection, const QString& sql) : FConnection(connection) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection.Handle(), text.constData(), static_cast<int>(text.size()), &FStatement,
                           &tail) != SQLITE_OK)
        Fail();
    if (FStatement == nullptr)
        throw Exception("Comando SQL vazio.");
    FHasTail = tail != nullptr && !QByteArray(tail).trimmed().isEmpty();
    const int count = sqlite3_bind_parameter_count(FStatement);
    FNames.reserve(count);
    for (int index = 1; index <= count; ++index) {
        const char* raw = sqlite3_bind_parameter_name(FStatement, index);
        FNames.push_back(raw == nullptr ? QString() : QString::fromUtf8(raw + 1).toLower());
    }
}

TStatement::~TStatement() {
    sqlite3_finalize(FStatement);
}

void TStatement::Fail() const {
    RaiseSQLiteError(FConnection.Handle(), sqlite3_errcode(FConnection.Handle()));
}

namespace {

// Parameter names are short, so comparing them inline beats a library call.
bool SameText(const QString& a, const QString& b) {
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < size; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

} // namespace

// Values are usually set in the order the text names them, so the hint finds most at once.
int TStatement::IndexOf(const QString& name, int hint) const {
    if (hint < int(FNames.size()) && SameText(FNames[hint], name))
        return hint;
    for (std::size_t i = 0; i < FNames.size(); ++i)
        if (SameText(FNames[i], name))
            return int(i);
    return -1;
}

void TStatement::Bind(const TParams& params) {
    // Names are unique in params and each must be one of the statement's, so as many values as
    // parameters bind them all; with fewer, the rest must not keep the values of the last run.
    if (params.Values().size() < FNames.size())
        sqlite3_clear_bindings(FStatement);
    int hint = 0;
    for (const auto& [name, value] : params.Values()) {
        const int index = name.isEmpty() ? -1 : IndexOf(name, hint);
        if (index < 0)
            throw Exception(QString("Parâmetro [%1] não encontrado.").arg(name));
        if (BindValue(index + 1, value) != SQLITE_OK)
            Fail();
        hint = index + 1;
    }
}

void TStatement::Reset() {
    sqlite3_reset(FStatement);
}

int TStatement::BindValue(int index, const QVariant& value) {
    auto text = [&](const QString& s) {
        const QByteArray bytes = s.toUtf8();
        return sqlite3_bind_text64(FStatement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    };
    // The usual types first: none of them makes a null variant, so only the others need asking.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(FStatement, index);
    case QMetaType::QString: {
        const auto* s = static_cast<const QString*>(value.constData());
        return sqlite3_bind_text64(FStatement, index, reinterpret_cast<const char*>(s->constData()),
                                   sqlite3_uint64(s->size()) * sizeof(char16_t), SQLITE_STATIC, SQLITE_UTF16);
    }
    case QMetaType::Int:
        return sqlite3_bind_int64(FStatement, index, *static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(FStatement, index, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Double:
        return sqlite3_bind_double(FStatement, index, *static_cast<const double*>(value.constData()));
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        return sqlite3_bind_int64(FStatement, index, value.toLongLong());
    case QMetaType::Float:
        return sqlite3_bind_double(FStatement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(FStatement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        return text(value.toDate().toString("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return text(DateText(value.toDateTime()));
    default:
        return value.isNull() ? sqlite3_bind_null(FStatement, index) : text(value.toString());
    }
}

bool TStatement::Step() {
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail();
}

int TStatement::ColumnCount() const {
    return sqlite3_column_count(FStatement);
}

QString TStatement::ColumnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(FStatement, index));
}

TFieldType TStatement::ColumnType(int index) const {
    const char* declared = sqlite3_column_decltype(FStatement, index);
    return declared == nullptr ? TFieldType::ftUnknown : FieldTypeOfDeclared(QString::fromUtf8(declared));
}

QVariant TStatement::ColumnValue(int index) const {
    switch (sqlite3_column_type(FStatement, index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(FStatement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(FStatement, index);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStatement, index)),
                                 sqlite3_column_bytes(FStatement, index));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(FStatement, index);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(FStatement, index));
    }
    default:
        return {};
    }
}
