#pragma once
// Percent-encoding of query strings and form bodies: each name and each value is encoded on
// its own, so a value holding "&", "=", "+" or "#" stays one value. Pure functions; any thread.

#include <QList>
#include <QPair>
#include <QString>

namespace UrlEncoding {

using TField = QPair<QString, QString>;
using TFields = QList<TField>;

// UTF-8 bytes of the text, every byte outside A-Z a-z 0-9 "-" "." "_" "~" as %XX (a blank is %20).
QString Encode(const QString& text);
// Undoes Encode; a "+" reads as a blank, as in form bodies. A "%" not followed by two hex digits stays.
QString Decode(const QString& text);

// "name=value" pairs joined by "&", each side encoded: the query string without "?", or a form body.
QString EncodeFields(const TFields& fields);
// Splits a query string or form body (an optional leading "?" is skipped) into decoded pairs;
// a part without "=" is a name with an empty value.
TFields DecodeFields(const QString& text);

} // namespace UrlEncoding
