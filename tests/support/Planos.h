#pragma once
// Checks that the statements a road runs find their rows by an index in the tables that grow as
// the application is used, instead of reading such a table whole. Thread of the connections.

#include <QString>
#include <QStringList>
#include <initializer_list>

class TConnection;
class TStatementLog;

// The tables of the company and manager databases whose rows pile up with every order, customer,
// visit, upload and log-in.
extern const QStringList TabelasQueCrescem;

// "<table> <- <statement>" for every statement of the log whose plan reads one of those tables whole,
// planned on the first of the connections that knows every table it names; a statement none of them
// can plan is listed as "? <- <statement>".
QStringList LeiturasInteiras(const TStatementLog& log, std::initializer_list<TConnection*> bancos);
