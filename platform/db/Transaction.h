#pragma once
// A unit of work on one connection: everything since construction is undone in the
// destructor unless Commit was called. Thread of its connection.
// The outermost one takes the write lock at once (BEGIN IMMEDIATE), so a writer on another
// connection waits on the busy time-out instead of failing half-way; ones inside it are savepoints.

#include <QString>

class TConnection;

class TTransaction {
public:
    explicit TTransaction(TConnection& connection);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit();
    void Rollback();

private:
    TConnection& FConnection;
    QString FName; // the savepoint's; empty for the outermost transaction
    bool FDone = false;
};
