#include "platform/db/Statement.h"

#include "platform/db/Connection.h"
#include "platform/db/SQLiteError.h"
#include "platform/sys/Exception.h"

#include <QStringEncoder>
#include <cstring>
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
    FTexts.resize(count);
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

// A name not found at the hint by its address (see Bind). A name found equal takes the key's
// characters, so that the same keys bound again are found by their address; holding on to them
// keeps any other text from taking their place at that address.
int TStatement::IndexOf(const QString& name, int hint) {
    const int count = int(FNames.size());
    for (int i = hint; i < count + hint; ++i) {
        QString& own = FNames[i % count];
        if (SameText(own, name)) {
            own = name;
            return i % count;
        }
    }
    return -1;
}

void TStatement::Bind(const TParams& params) {
    // Names are unique in params and each must be one of the statement's, so as many values as
    // parameters bind them all; with fewer, the rest must not keep the values of the last run.
    // Values are usually set in the order the text names them, and with the same keys on every
    // run, so most are found at the hint by the address of their characters.
    if (params.Values().size() < FNames.size())
        sqlite3_clear_bindings(FStatement);
    int hint = 0;
    const int count = int(FNames.size());
    for (const auto& [name, value] : params.Values()) {
        int index = hint;
        const bool atHint = index < count && !name.isEmpty() && FNames[index].constData() == name.constData() &&
                            FNames[index].size() == name.size();
        if (!atHint)
            index = name.isEmpty() ? -1 : IndexOf(name, hint);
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

// Text goes in as UTF-8, the database's own encoding, converted into a buffer the statement keeps:
// handed UTF-16, SQLite would convert it itself into memory it allocates for every value.
int TStatement::BindText(int index, QStringView text) {
    std::string& bytes = FTexts[index - 1];
    const qsizetype size = text.size();
    bytes.resize(std::size_t(size));
    const char16_t* from = text.utf16();
    char* to = bytes.data();
    // Most text is ASCII: four characters at a time while they are.
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 four;
        std::memcpy(&four, from + i, sizeof four);
        if (four & 0xFF80FF80FF80FF80ULL)
            break;
        for (int k = 0; k < 4; ++k)
            to[i + k] = char(four >> (16 * k));
    }
    for (; i < size && from[i] < 0x80; ++i)
        to[i] = char(from[i]);
    if (i < size) {
        bytes.resize(std::size_t(i + (size - i) * 3));
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        bytes.resize(std::size_t(encoder.appendToBuffer(bytes.data() + i, text.mid(i)) - bytes.data()));
    }
    return sqlite3_bind_text64(FStatement, index, bytes.data(), bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int TStatement::BindValue(int index, const QVariant& value) {
    auto text = [&](const QString& s) { return BindText(index, s); };
    // The usual types first: none of them makes a null variant, so only the others need asking.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(FStatement, index);
    case QMetaType::QString:
        return BindText(index, *static_cast<const QString*>(value.constData()));
    case QMetaType::Int:
        return sqlite3_bind_int64(FStatement, index, *static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(FStatement, index, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Double:
        return sqlite3_bind_double(FStatement, index, *static_cast<const double*>(value.constData()));
    case QMetaType::Bool:
        return sqlite3_bind_int(FStatement, index, *static_cast<const bool*>(value.constData()) ? 1 : 0);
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

TStatement::TColumn& TStatement::Column(int index) const {
    if (std::size_t(index) >= FColumns.size())
        FColumns.resize(std::size_t(index) + 1);
    return FColumns[std::size_t(index)];
}

QString TStatement::ColumnName(int index) const {
    const char* raw = sqlite3_column_name(FStatement, index);
    if (raw == nullptr)
        return {};
    TColumn& column = Column(index);
    if (!column.named || column.name != raw) {
        column.name = raw;
        column.displayName = QString::fromUtf8(raw);
        column.named = true;
    }
    return column.displayName;
}

TFieldType TStatement::ColumnType(int index) const {
    const char* declared = sqlite3_column_decltype(FStatement, index);
    if (declared == nullptr)
        return TFieldType::ftUnknown;
    TColumn& column = Column(index);
    if (!column.typed || column.declared != declared) {
        column.declared = declared;
        column.type = FieldTypeOfDeclared(QString::fromUtf8(declared));
        column.typed = true;
    }
    return column.type;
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
