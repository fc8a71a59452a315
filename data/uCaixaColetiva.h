#pragma once
// The collective-box rule of an order item: the pairs must fill whole collective boxes. The
// list holds the box sizes as whole numbers separated by blanks. Any thread.

#include <QString>

// Whether the item's pairs (one grid) and multiplier fit the list: with the multiplier required,
// the pairs of one grid equal one of the sizes; otherwise pairs × multiplier is a whole multiple
// of one of them. An empty list passes; entries that are not whole numbers above 0 are ignored,
// and a list of nothing else passes too.
bool ValidaCxColetiva(qint64 Pares, qint64 Mult, const QString& Lista, bool MultiplicadorObrigatorio);
