/*
 * Runs a statement and keeps its whole result in memory. Open binds FParams, steps the statement
 * to its end and copies names, types and rows; the cursor FRow then moves over that copy without
 * touching the database. FRow runs from 0 to the row count, which means Eof. Values leave as
 * TField, which does the converting.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/sys/Exception.h"

TQuery::TQuery(TConnection* connection, const QString& sql) : FConnection(connection), FSQL(sql) {}

void TQuery::SetConnection(TConnection* connection) {
    Close();
    FConnection = connection;
}

// The parameters go with the old text, so they must be set after this call; Open(sql) therefore
// runs with none.
void TQuery::SetSQL(const QString& sql) {
    Close();
    FSQL = sql;
    FParams.Clear();
}

void TQuery::Open(const QString& sql) {
    SetSQL(sql);
    Open();
}

void TQuery::Open() {
    Close();
    if (FConnection == nullptr)
        throw Exception("Consulta sem conexão com o banco de dados.");
    const TStatementCache::Lease lease = FConnection->Prepare(FSQL);
    TStatement& statement = *lease;
    statement.Bind(FParams);
    // Columns are read after the first step: a kept statement whose tables changed since is
    // prepared again by that step, and only then describes the columns it now returns.
    bool hasRow = statement.Step();
    const int columns = statement.ColumnCount();
    for (int i = 0; i < columns; ++i) {
        FNames << statement.ColumnName(i);
        FTypes.push_back(statement.ColumnType(i));
    }
    for (; hasRow; hasRow = statement.Step()) {
        std::vector<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.push_back(statement.ColumnValue(i));
        FRows.push_back(std::move(row));
    }
    // Set only once all rows are read, and before the hook, which thus finds the query active at
    // row 0.
    FActive = true;
    FRow = 0;
    if (FAfterOpen)
        FAfterOpen();
}

void TQuery::Close() {
    FActive = false;
    FNames.clear();
    FTypes.clear();
    FRows.clear();
    FRow = 0;
}

int TQuery::ExecSQL() {
    Close();
    if (FConnection == nullptr)
        throw Exception("Consulta sem conexão com o banco de dados.");
    return FConnection->ExecSQL(FSQL, FParams);
}

bool TQuery::Eof() const {
    return FRow >= static_cast<int>(FRows.size());
}

void TQuery::Next() {
    if (!Eof())
        ++FRow;
}

void TQuery::Prior() {
    if (FRow > 0)
        --FRow;
}

void TQuery::Last() {
    FRow = FRows.empty() ? 0 : static_cast<int>(FRows.size()) - 1;
}

// An index equal to the row count is accepted and means Eof; one outside the range leaves the
// cursor where it is.
void TQuery::MoveTo(int index) {
    if (index >= 0 && index <= static_cast<int>(FRows.size()))
        FRow = index;
}

// Both sides are compared as text under the column's type, so in a boolean column the value 1
// finds a stored "t". The search starts at the first row wherever the cursor stands, and a miss
// leaves the cursor unmoved.
bool TQuery::Locate(const QString& fieldName, const QVariant& value) {
    const int column = IndexOf(fieldName);
    if (column < 0)
        throw Exception(QString("Campo '%1' não encontrado.").arg(fieldName));
    for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
        const TField field(FNames[column], FTypes[column], FRows[row][column]);
        if (field.AsString() == TField(QString(), FTypes[column], value).AsString()) {
            FRow = row;
            return true;
        }
    }
    return false;
}

int TQuery::IndexOf(const QString& name) const {
    for (int i = 0; i < FNames.size(); ++i)
        if (FNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField TQuery::Field(int index) const {
    if (index < 0 || index >= FNames.size())
        throw Exception(QString("Campo de número %1 não encontrado.").arg(index));
    // At Eof, and so in an empty result, a field reads as null instead of raising.
    if (Eof())
        return TField(FNames[index], FTypes[index], QVariant());
    return TField(FNames[index], FTypes[index], FRows[FRow][index]);
}

TField TQuery::FieldByName(const QString& name) const {
    return Field(FieldIndex(name));
}

int TQuery::FieldIndex(const QString& name) const {
    const int index = IndexOf(name);
    if (index < 0)
        throw Exception(QString("Campo '%1' não encontrado.").arg(name));
    return index;
}
