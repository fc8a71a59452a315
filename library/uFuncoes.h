#pragma once
// Shared helpers of every subsystem: money and rounding rules of the order screens, tax-number
// check digits, accents, the password digest, hexadecimal and query-string conversions.
// Pure functions: any thread may call them. Screen helpers live in uFuncoesTela.h.

#include "platform/net/UrlEncoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

class QBuffer;
class QIODevice;

// Reference size of product pictures; the main block sets it to 1200 by 900 at start-up.
extern QPoint ImageSize;

// True exactly for "S"; configuration booleans are the texts "S" and "N".
bool StringToBoolean(const QString& value);

// Lower-case hexadecimal MD5 of the text as 7-bit ASCII, each other character counting as "?".
QString MD5(const QString& value);

// One byte for each pair of hexadecimal digits (an odd last digit is ignored); a pair that is
// not hexadecimal raises EConvertError.
QByteArray HexToBytes(const QString& hex);
// The same bytes in a new memory stream positioned at 0.
std::unique_ptr<QBuffer> HexToStream(const QString& hex);
// Two upper-case hexadecimal digits for each byte from the stream's current position to its end.
QString StreamToHex(QIODevice& data);
// Two upper-case hexadecimal digits for the low byte of each character.
QString StringToHex(const QString& data);

// "R$ #,###,##0.00" under the process-wide settings: 1234.5 gives "R$ 1.234,50".
QString Moeda(double valor);

// Rounds the decimal value to that many places, halves away from zero: 1.005 gives 1.01 and
// -2.35 gives -2.4. With no places (0 or fewer) it is the ceiling of that same decimal text:
// 2.01 gives 3, which the grid-row counts rely on, and 21 / 0.7 gives 30.
double RoundHalfUp(double value, int digits);

// The single percentage equal to two successive discounts: 10% then 5% is 14.5%.
double CalcularDescontoComposto(double descontoPedido, double descontoTabela);

// Whole days between the two moments, without sign (the span truncated).
int DiferencaDias(const QDateTime& a, const QDateTime& b);

// True when the text is a CPF (11 digits) or a CNPJ (14 digits) with correct check digits.
// Only digits are accepted: a masked or otherwise non-numeric text is not valid.
bool ValidaCNPJ(const QString& documento);

// Replaces the accented letters of Portuguese (àâêôûãõáéíóúçü, either case) by plain ones.
QString RemoveAcentos(const QString& texto);

// "?" and the name=value lines joined by "&", each name and value percent-encoded on its own;
// the empty text for no lines. A line without "=" is a name with an empty value.
QString ParamsToString(const QStringList& lines);
// The name=value lines as fields; a line without "=" is a name with an empty value.
UrlEncoding::TFields LinesToFields(const QStringList& lines);
// The name=value lines as the fields of a posted form: a field whose value is empty is not sent at
// all, since the gateway reads an absent field as "no filter" and an empty one as a value to match.
UrlEncoding::TFields FormFields(const QStringList& lines);

// The text as an SQL literal: between single quotes, every quote inside doubled.
QString StrField(const QString& texto);
