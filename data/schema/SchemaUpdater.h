#pragma once
// Brings one database's schema up to date from its update list, recording every applied
// update in table "atualizacoes". Runs on the thread that owns the connection.

#include "data/schema/SchemaUpdates.h"

class TConnection;
class TQKUpdateCollection;
class TQKUpdateItem;
class TQKUpdateList;

// Appends the updates to the list, enabled, in order, so that each gets its code.
void PreencherAtualizacoes(TQKUpdateList& list, std::span<const TSchemaUpdate> updates);

// Creates "atualizacoes" with `criacao` when the database lacks it, then applies, from index
// `primeiro` on, every enabled update that is not recorded yet. Each update runs in its own
// savepoint together with its record, so it is applied whole or not at all. The first
// update that fails stops the walk (later ones may rely on it) and raises an Exception
// naming it and SQLite's message; what was applied before it stays.
void AplicarAtualizacoes(TConnection& db, const TQKUpdateCollection& list, int primeiro,
                         const TQKUpdateItem& criacao);
