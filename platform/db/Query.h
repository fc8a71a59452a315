#pragma once
// A query in place of the dataset component: SQL text with named parameters over a
// connection; Open fetches the whole result, which is then walked row by row.
// Belongs to the thread of its connection.

#include "platform/db/Field.h"
#include "platform/db/Params.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TConnection;

class TQuery {
public:
    explicit TQuery(TConnection* connection = nullptr, const QString& sql = {});

    TConnection* Connection() const { return FConnection; }
    // Points the query at another connection; an open query is closed.
    void SetConnection(TConnection* connection);

    const QString& SQL() const { return FSQL; }
    // Sets the text; closes the query and forgets the parameter values.
    void SetSQL(const QString& sql);

    TParams& Params() { return FParams; }
    template <class T> TQuery& ParamByName(const QString& name, T&& value) {
        FParams.Set(name, std::forward<T>(value));
        return *this;
    }
    // A name written in the code, as almost every caller has it (see TParams::Set).
    template <class T> TQuery& ParamByName(const char* name, T&& value) {
        FParams.Set(name, std::forward<T>(value));
        return *this;
    }

    // Runs after every successful Open, with the cursor on the first row: the place of the
    // dataset's after-open event, for owners that keep state in step with what a query shows.
    void SetAfterOpen(std::function<void()> handler) { FAfterOpen = std::move(handler); }

    // Runs the text and keeps every row; the cursor stands on the first one.
    void Open();
    void Open(const QString& sql);
    void Close();
    bool Active() const { return FActive; }
    // Runs a statement that returns no rows; gives the number of rows it changed.
    int ExecSQL();

    bool Eof() const;
    bool IsEmpty() const { return FRows.empty(); }
    int RecordCount() const { return static_cast<int>(FRows.size()); }
    int RecNo() const { return FRow + 1; }
    void First() { FRow = 0; }
    void Next();
    void Prior();
    void Last();
    void MoveTo(int index);
    // Moves to the first row whose field equals the value; false (cursor kept) when none.
    bool Locate(const QString& fieldName, const QVariant& value);

    int FieldCount() const { return static_cast<int>(FNames.size()); }
    const QStringList& FieldNames() const { return FNames; }
    bool HasField(const QString& name) const { return IndexOf(name) >= 0; }
    // The position of a field, for loops that read it row after row; an unknown name raises.
    int FieldIndex(const QString& name) const;
    // The field of the current row; an unknown name raises.
    TField FieldByName(const QString& name) const;
    TField Field(int index) const;

private:
    int IndexOf(const QString& name) const;
    TConnection* FConnection;
    std::function<void()> FAfterOpen;
    QString FSQL;
    TParams FParams;
    bool FActive = false;
    QStringList FNames;
    std::vector<TFieldType> FTypes;
    std::vector<std::vector<QVariant>> FRows;
    int FRow = 0;
};
