#pragma once
// Reads that run together under one lock of the file: outside a transaction every statement takes
// and drops the file's shared lock, and checks for a journal left behind, on its own, which costs
// more than the read itself when a load runs hundreds of small queries. The reads also see one
// state of the file. Only for reads: a write inside could not wait for another connection's
// writer (SQLite refuses at once rather than deadlock). Thread of its connection.

class TConnection;

class TReadTransaction final {
public:
    // Opens a deferred transaction, unless the connection is already in one.
    explicit TReadTransaction(TConnection& connection);
    // Ends it, letting writers of other connections commit again.
    ~TReadTransaction();
    TReadTransaction(const TReadTransaction&) = delete;
    TReadTransaction& operator=(const TReadTransaction&) = delete;

private:
    TConnection& FConnection;
    bool FOwn = false;
};
