#pragma once
// The schema updates of the company and manager databases, in the order they were
// released; an update's code is its 1-based position, so updates are only appended.
// Constant data; any thread.

#include <span>

struct TSchemaUpdate {
    const char* Versao;
    const char* Titulo;
    const char* SQL;
};

// Every company database, codes 1 to 179; code 1 creates the table of applied updates.
std::span<const TSchemaUpdate> CompanyUpdates();
// The manager database, codes 1 to 27.
std::span<const TSchemaUpdate> ManagerUpdates();
