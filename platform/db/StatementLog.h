#pragma once
// The statements run while a log is alive, each text once with the number of its runs, and the
// query plans SQLite chooses for them: for checking which statements read a table whole. One log at
// a time; any thread may run the statements it records.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>

class TConnection;

class TStatementLog final {
public:
    // Records the statements of the connections given and of every connection opened from now on.
    explicit TStatementLog(std::initializer_list<TConnection*> abertas = {});
    ~TStatementLog();
    TStatementLog(const TStatementLog&) = delete;
    TStatementLog& operator=(const TStatementLog&) = delete;

    // Every text run since the log began, with how many times it ran.
    std::map<QString, int> Runs() const;
};

// The details of the plan SQLite makes for one statement ("SCAN pedidoitem", "SEARCH cliente USING
// INTEGER PRIMARY KEY (rowid=?)"), in the plan's order; parameters need no values. Statements other
// than queries and changes give none.
QStringList QueryPlan(TConnection& connection, const QString& sql);

// The tables the plan of the statement reads whole: by a walk of the table or of one of its indexes,
// or to build an automatic index on each run. Aliases the text gives are turned into table names.
QStringList TablesScanned(const QString& sql, const QStringList& plan);
