#pragma once
// Readers of the values of the gateway's query answers, which may carry a number as a JSON number
// or as text ("1500.5", "1.234,56"), and of the answer's envelope. Pure functions; any thread.

#include <QString>
#include <memory>

class TJSONArray;
class TJSONObject;

// The member as a number: a JSON number, or a text in the server's form ("1500.50") or the Brazilian
// one ("1.500,50"); 0 for anything else, a missing member included.
double NumeroJSON(const TJSONObject& objeto, const QString& chave);
// The member as text: a text as it is, an integer in decimals, another number in its shortest form,
// empty for a missing or null member.
QString TextoJSON(const TJSONObject& objeto, const QString& chave);
// How a value of an answer is shown.
enum class TFormatoValor {
    Texto,      // as sent
    Inteiro,    // "#0"
    Percentual, // "0.00 %"
    Moeda,      // "R$ #,###,##0.00"
    Data        // "dd/MM/yyyy"
};
// The member shown in the format; "-" for a missing or null member and for a date that cannot be
// read, so that one bad value never stops the values beside it.
QString ValorJSON(const TJSONObject& objeto, const QString& chave, TFormatoValor formato);
// The answer's object when the text is one; nullptr for anything else.
std::unique_ptr<TJSONObject> LerObjeto(const QString& texto);
// The answer's rows under the key: an array of objects; nullptr without an answer, or when the member
// is missing, not an array, or holds anything but objects (an answer of another shape, not rows).
const TJSONArray* LinhasJSON(const TJSONObject* resposta, const QString& chave);
// Percent-encodes the text for a query string ("a b&c" → "a%20b%26c").
QString CodificarURL(const QString& texto);
