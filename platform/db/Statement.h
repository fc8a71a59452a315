#pragma once
// A prepared statement with named parameters, bound and stepped over the SQLite C API.
// Used only inside platform/db; belongs to the thread of its connection.

#include "platform/db/Field.h"
#include "platform/db/Params.h"

#include <QString>
#include <string>
#include <vector>

class TConnection;
struct sqlite3_stmt;

class TStatement {
public:
    TStatement(const TConnection& connection, const QString& sql);
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    // Binds every parameter of the statement from the values by name (ignoring case);
    // one the values lack stays null. A value whose name the statement lacks raises.
    // Text values are read in place: params must outlive the steps that follow, and the
    // statement is bound again before it runs again.
    void Bind(const TParams& params);
    // Makes the statement ready to run again.
    void Reset();
    // Steps once; true while a row is there.
    bool Step();

    int ColumnCount() const;
    QString ColumnName(int index) const;
    TFieldType ColumnType(int index) const;
    QVariant ColumnValue(int index) const;
    // Whether the text held more than this one statement.
    bool HasTail() const { return FHasTail; }

private:
    int BindValue(int index, const QVariant& value);
    int BindText(int index, QStringView text);
    [[noreturn]] void Fail() const;
    int IndexOf(const QString& name, int hint);
    const TConnection& FConnection;
    sqlite3_stmt* FStatement = nullptr;
    // The parameter names in lower case without their prefix, by index from 0; a name used
    // twice in the text is one parameter. Each takes the characters of the last key found equal to
    // it, so that the same keys bound again are found by their address.
    std::vector<QString> FNames;
    // The UTF-8 text of each parameter bound to text, by index from 0, kept until the next Bind.
    std::vector<std::string> FTexts;
    // Each column's name and type as last described, with the SQLite texts they came from: a
    // statement opened again describes the same columns, and comparing those texts is cheaper
    // than converting them again. A statement prepared again after a change of its tables may
    // describe others, which the texts then show.
    struct TColumn {
        std::string name, declared;
        QString displayName;
        TFieldType type = TFieldType::ftUnknown;
        bool named = false, typed = false;
    };
    mutable std::vector<TColumn> FColumns;
    TColumn& Column(int index) const;
    bool FHasTail = false;
};
