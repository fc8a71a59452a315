/*
 * Encodes and decodes query text, with field lists built from the single-text functions. Fields
 * are split before they are decoded, so an encoded "&" or "=" stays inside its name or value.
 */
#include "platform/net/UrlEncoding.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <cctype>

QString UrlEncoding::Encode(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString UrlEncoding::Decode(const QString& text) {
    // Works on bytes because one letter may span several escapes: "%C3%A7" is two bytes that only
    // together make "ç".
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < bytes.size() && isxdigit(uchar(bytes[i + 1])) &&
                   isxdigit(uchar(bytes[i + 2]))) {
            decoded += char(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0));
            // With the loop's own step this passes the three characters of the escape.
            i += 2;
        } else {
            decoded += c;
        }
    }
    return QString::fromUtf8(decoded);
}

QString UrlEncoding::EncodeFields(const TFields& fields) {
    QStringList parts;
    parts.reserve(fields.size());
    for (const auto& [name, value] : fields)
        parts << Encode(name) + '=' + Encode(value);
    return parts.join('&');
}

UrlEncoding::TFields UrlEncoding::DecodeFields(const QString& text) {
    TFields fields;
    const QStringView body = text.startsWith('?') ? QStringView(text).mid(1) : QStringView(text);
    // Empty parts are dropped: "a=1&&b=2" gives two fields.
    for (const QStringView part : body.split('&', Qt::SkipEmptyParts)) {
        // Only the first "=" divides: "a=b=c" is name "a" with value "b=c".
        const qsizetype equals = part.indexOf('=');
        if (equals < 0)
            fields.append({Decode(part.toString()), QString()});
        else
            fields.append({Decode(part.left(equals).toString()), Decode(part.mid(equals + 1).toString())});
    }
    return fields;
}
