#pragma once
// Database files for tests that serve or compare whole databases. Any thread.

#include <QByteArray>
#include <QString>

// The bytes of a real SQLite database of several pages holding one table `tabela` with a few hundred rows.
QByteArray BytesDeBanco(const QString& tabela);

class TConnection;

// Fills the connection's page cache with about 2 MB: a table `paginas` of 2000 rows of 1 KB, read whole.
void EncherCache(TConnection& banco);
