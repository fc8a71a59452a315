#pragma once
// The schema a database keeps, for checking that work which changes it for a while leaves it as it
// was. Thread of the connection.

#include <QStringList>
#include <string>

class TConnection;

// Every table, index and trigger, one a line: "<type> <name> ON <table>: <SQL text>", by type and name.
QStringList EsquemaBanco(TConnection& banco);

// The lines as one text, so that a failed comparison shows them.
std::string Linhas(const QStringList& linhas);
