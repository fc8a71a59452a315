#pragma once
// The codes a picker hands back ("'3', '7'", or plain "3,7") taken apart, and bound one by one as
// parameters of a statement: a caller never pastes the picker's text into SQL. Any thread.

#include <QString>
#include <QStringList>

class TQuery;

// The codes of the text split at every ",": each trimmed, one pair of enclosing single quotes
// dropped, and a doubled quote inside a quoted code read as one. An empty text gives no code.
QStringList SepararCodigos(const QString& Lista);

// The codes quoted as the pickers return them: each in single quotes (inner quotes doubled),
// joined by ", ".
QString JuntarCodigos(const QStringList& Codigos);

// The placeholders ":Nome0, :Nome1, ..." for an "in (...)" of a statement with that many codes;
// "null" for none, so that "in (null)" matches no row.
QString MarcadoresCodigos(const QString& Nome, qsizetype Quantos);
// Binds each code to its placeholder; call after the statement's text is set.
void VincularCodigos(TQuery& Query, const QString& Nome, const QStringList& Codigos);
