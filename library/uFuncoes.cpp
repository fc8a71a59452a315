/*
 * Small conversions and checks on plain values: hexadecimal text, digests, rounding, discounts,
 * day spans, document numbers, form fields and quoted text. The functions keep no running state
 * between calls. Rounding and discounts go through decimal text in the invariant format, so the
 * user's separators cannot change a result.
 */
#include "library/uFuncoes.h"

#include "platform/net/UrlEncoding.h"
#include "platform/sys/Checksum.h"
#include "platform/sys/Exception.h"
#include "platform/text/NumberText.h"

#include <QBuffer>
#include <QIODevice>
#include <cctype>
#include <cmath>

QPoint ImageSize;

// Only the exact capital "S" is true; "s" and an empty text are false.
bool StringToBoolean(const QString& value) {
    return value == QLatin1String("S");
}

QString MD5(const QString& value) {
    QByteArray ascii;
    ascii.reserve(value.size());
    for (const QChar c : value)
        ascii += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    return Checksum::MD5Hex(ascii);
}

QByteArray HexToBytes(const QString& hex) {
    // The ASCII test comes first because isxdigit is defined only for values in the unsigned char
    // range.
    const auto isHexDigit = [](QChar c) { return c.unicode() < 0x80 && std::isxdigit(c.unicode()); };
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // Only whole pairs are read: "ABC" gives the single byte AB and the last digit is ignored.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const QString pair = hex.mid(i, 2);
        if (!isHexDigit(pair[0]) || !isHexDigit(pair[1]))
            throw EConvertError(QString("'%1' não é um valor hexadecimal válido").arg(pair));
        bytes += char(pair.toUInt(nullptr, 16));
    }
    return bytes;
}

std::unique_ptr<QBuffer> HexToStream(const QString& hex) {
    auto stream = std::make_unique<QBuffer>();
    // The data goes in before opening, since QBuffer ignores setData while it is open.
    stream->setData(HexToBytes(hex));
    stream->open(QIODevice::ReadWrite);
    return stream;
}

// Reads from the device's current position, so anything consumed earlier is not in the result.
QString StreamToHex(QIODevice& data) {
    return QString::fromLatin1(data.readAll().toHex().toUpper());
}

// Keeps the low byte of each character: "A" gives "41", but U+20AC gives just "AC".
QString StringToHex(const QString& data) {
    QByteArray lowBytes;
    lowBytes.reserve(data.size());
    for (const QChar c : data)
        lowBytes += char(c.unicode() & 0xFF);
    return QString::fromLatin1(lowBytes.toHex().toUpper());
}

QString Moeda(double valor) {
    return FormatFloat("R$ #,###,##0.00", valor);
}

double RoundHalfUp(double value, int digits) {
    // The decimal text of the value (15 significant digits, as it is shown and typed) is what
    // is rounded, so 1.005 rounds like the number the user sees, not like its binary neighbour,
    // and 21 / 0.7 (30.000000000000004) counts as the 30 it shows.
    static const TFormatSettings invariant = TFormatSettings::Invariant();
    // Without decimals the result goes up to the next whole number, not to the nearest: 30.2 gives
    // 31.
    if (digits <= 0)
        return std::ceil(StrToFloat(FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, invariant), invariant));
    return StrToFloat(FloatToStrF(value, TFloatFormat::ffFixed, 15, digits, invariant), invariant);
}

double CalcularDescontoComposto(double descontoPedido, double descontoTabela) {
    static const TFormatSettings invariant = TFormatSettings::Invariant();
    // The second discount applies to what the first leaves. The product is in hundredths of a
    // percent, so rounding it to an integer keeps two decimals: 10 and 5 give 90 * 5 = 450, that
    // is 4.5, and a total of 14.5.
    const double sobre = (100 - descontoPedido) * descontoTabela;
    return descontoPedido + StrToInt(FloatToStrF(sobre, TFloatFormat::ffFixed, 15, 0, invariant)) / 100.0;
}

int DiferencaDias(const QDateTime& a, const QDateTime& b) {
    // Wall-clock span, as the day-number dates count it: no time zone or daylight saving shift.
    const qint64 days = a.date().daysTo(b.date());
    const qint64 msecs = days * 86400000LL + a.time().msecsTo(b.time());
    // Counts full days in either direction: from day 1 at 18:00 to day 3 at 12:00 is 42 hours, so
    // 1.
    return int(std::llabs(msecs) / 86400000LL);
}

namespace {

int Digit(QChar c) {
    return c.unicode() - '0';
}

// Standard CPF check digits of the first 9 digits.
QString CPFCheckDigits(const QString& digits) {
    int first = 0;
    int second = 0;
    for (int i = 0; i < 9; ++i) {
        first += Digit(digits[i]) * (i + 1);
        // These weights already include the first check digit's share, modulo 11, so both sums fit
        // in one loop. For 111444777 the sums are 234 and 126, which gives "35".
        second += Digit(digits[i]) * (9 - i);
    }
    first %= 11;
    if (first == 10) {
        // The first digit becomes 0 instead of 10, which takes 9 * 10 = 90 out of the second sum;
        // modulo 11 that equals adding 9.
        second += 9;
        first = 0;
    }
    second %= 11;
    if (second == 10)
        second = 0;
    return QString::number(first) + QString::number(second);
}

// One CNPJ check digit: weights 2 to 9 from the right, then again from 2.
int CNPJCheckDigit(const QString& digits) {
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += Digit(digits[i]) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int digit = 11 - sum % 11;
    // Remainders 0 and 1 would give 11 and 10, and both become 0; a remainder of 3 gives 8.
    return digit >= 10 ? 0 : digit;
}

} // namespace

// Also accepts an 11-digit CPF. Punctuation is refused, so the caller must strip it first.
bool ValidaCNPJ(const QString& documento) {
    const qsizetype length = documento.size();
    if (length != 11 && length != 14)
        return false;
    for (const QChar c : documento)
        if (c < '0' || c > '9')
            return false;
    if (length == 11)
        return documento.mid(9) == CPFCheckDigits(documento);
    QString digits = documento.left(12);
    digits += QString::number(CNPJCheckDigit(digits));
    // The second digit is computed over 13 digits, including the one just appended.
    digits += QString::number(CNPJCheckDigit(digits));
    return documento == digits;
}

QString RemoveAcentos(const QString& texto) {
    // The two strings match by position, so a new letter must go to the same place in both.
    static const QString accented = QString::fromUtf8("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString plain = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString result = texto;
    for (QChar& c : result) {
        const qsizetype at = accented.indexOf(c);
        if (at >= 0)
            c = plain[at];
    }
    return result;
}

UrlEncoding::TFields LinesToFields(const QStringList& lines) {
    UrlEncoding::TFields fields;
    fields.reserve(lines.size());
    for (const QString& line : lines) {
        // Splits at the first '=' only: "a=b=c" becomes "a" and "b=c".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            fields.append({line, QString()});
        else
            fields.append({line.left(equals), line.mid(equals + 1)});
    }
    return fields;
}

UrlEncoding::TFields FormFields(const QStringList& lines) {
    UrlEncoding::TFields fields = LinesToFields(lines);
    // Drops both "x=" and a bare "x"; ParamsToString keeps them.
    fields.removeIf([](const auto& field) { return field.second.isEmpty(); });
    return fields;
}

QString ParamsToString(const QStringList& lines) {
    if (lines.isEmpty())
        return {};
    return '?' + UrlEncoding::EncodeFields(LinesToFields(lines));
}

// Doubles inner quotes so they do not end the literal: d'água becomes 'd''água'.
QString StrField(const QString& texto) {
    QString quoted = texto;
    quoted.replace('\'', "''");
    return '\'' + quoted + '\'';
}
