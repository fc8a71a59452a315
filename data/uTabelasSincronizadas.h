#pragma once
// The kinds of catalogue data whose last update time the company database keeps in `atualizacao`,
// in the order a complete catalogue update records them. Any thread.

#include <QStringList>

const QStringList& TabelasSincronizadas();
