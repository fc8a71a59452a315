#pragma once
// Writing one row of a table whose key `codigo` is a generated row number: the columns are
// the names of the bound values, so the insert and the update cannot drift apart.
// Thread of the connection.

#include "platform/db/Params.h"

#include <QString>

class TConnection;

// Updates the row `codigo` when `existe`, else inserts a new row and puts its generated code
// into `codigo`. `tabela` is a fixed name of the calling code, never outside text.
void GravarLinha(TConnection& conexao, const QString& tabela, const TParams& colunas, int& codigo,
                 bool existe);
// Whether the table has a row with that code.
bool ExisteLinha(TConnection& conexao, const QString& tabela, int codigo);

// A date column's value: NULL for a date that is not set.
QVariant ValorData(const QDate& data);
