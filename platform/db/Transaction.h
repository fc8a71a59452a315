#pragma once
// A unit of work on one connection: everything since construction is undone in the
// destructor unless Commit was called. Nests (savepoints). Thread of its connection.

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
    QString FName;
    bool FDone = false;
};
