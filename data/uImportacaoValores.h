#pragma once
// How the members of a server record become column values: the conversions every table
// importer shares. Pure functions over one record; any thread.

#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <optional>

class TJSONObject;

namespace Importacao {

// The member's text. A JSON number gives its plain decimal text ("12", "12.5"), so that a code
// sent as a number is stored as the code; a JSON null gives "". Raises when the member is absent.
// Members are named by a QString or a literal in the code (see TJSONObject).
QString Texto(const TJSONObject& registro, QAnyStringView membro);

// A number the server sends as text ("." as decimal separator) or as a JSON number. Raises when
// the member is absent or holds no number.
double NumeroTexto(const TJSONObject& registro, QAnyStringView membro);

// The date as "yyyy-mm-dd"; an empty or unreadable text gives the day-0 date 1899-12-30.
// Raises when the member is absent.
QString Data(const TJSONObject& registro, QAnyStringView membro);

// An "S"/"N" flag as a boolean column value: 1 exactly when the text is "S", else 0.
int FlagSN(const TJSONObject& registro, QAnyStringView membro);

// A JSON boolean (or the text "true"/"false") as a boolean column value 1 or 0; anything else
// raises, as does an absent member.
int Booleano(const TJSONObject& registro, QAnyStringView membro);

// The same, with false for an absent member.
int BooleanoOpcional(const TJSONObject& registro, QAnyStringView membro);

// A nested array kept whole, as its JSON text. Raises when absent or not an array.
QString ArrayTexto(const TJSONObject& registro, QAnyStringView membro);

// The number a code of ASCII digits alone is stored as in a numeric column ("010" as 10), when it
// has at most 18 digits past its leading zeros; none for any other text, the empty one included.
std::optional<qint64> CodigoNumerico(QStringView codigo);

} // namespace Importacao
