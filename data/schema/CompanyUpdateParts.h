#pragma once
// The company updates in ranges, each kept in its own source file; joined by CompanyUpdates().
// Constant data; any thread.

#include "data/schema/SchemaUpdates.h"

// Codes 1 to 50: the tables and indexes of the first releases.
std::span<const TSchemaUpdate> CompanyUpdatesFrom1();
// Codes 51 onwards: the changes of later releases.
std::span<const TSchemaUpdate> CompanyUpdatesFrom51();
