/*
 * Turns numbers into text and back, following patterns, fixed formats or currency rules. Apart
 * from FixedText, which rounds in a stack buffer, the writing functions turn the double into a
 * TDecimal, round its decimal digits and lay them out with the separators of the settings.
 * FormatFloat splits and parses a pattern before filling it; the currency functions first bring
 * the value to four decimals and then use the same paths. Reading goes through TryStrToFloat and
 * ParseInteger, which the raising and defaulting variants wrap.
 */
#include "platform/text/NumberText.h"

#include "platform/text/TextReading.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// A finite value as decimal digits: value = ±0.Digits × 10^Exponent; no trailing zeros in Digits,
// and empty Digits for zero.
struct TDecimal {
    bool Negative = false;
    QByteArray Digits;
    // Power of ten for a point placed before the first digit: 1234.5 is "12345" with 4, and 0.05
    // is "5" with -1.
    int Exponent = 0;

    // Relies on trimmed digits. Negative may still be set, as for -0.0, so callers that must not
    // show "-0" test this as well.
    bool IsZero() const { return Digits.isEmpty(); }
};

// Restores the TDecimal invariant after digits change. Zero always ends with exponent 0, so a
// rounded-away value looks the same as a real zero apart from its sign.
void TrimTrailingZeros(TDecimal& d) {
    while (!d.Digits.isEmpty() && d.Digits.endsWith('0'))
        d.Digits.chop(1);
    if (d.Digits.isEmpty())
        d.Exponent = 0;
}

// The value's text with `precision` significant digits (correctly rounded from the binary value).
TDecimal ToDecimal(double value, int precision = 15) {
    TDecimal d;
    d.Negative = std::signbit(value);
    if (value == 0)
        return d;
    // The "e" form has one digit before the point, while TDecimal has none, hence the exponent
    // plus 1: 1234.5 prints as 1.23450000000000e+03 and becomes "12345" with exponent 4.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    const QByteArray text(buffer);
    const int e = text.indexOf('e');
    d.Digits = text.left(e).replace(".", "");
    d.Exponent = text.mid(e + 1).toInt() + 1;
    TrimTrailingZeros(d);
    return d;
}

// Keeps `count` leading digits, rounding the rest of the decimal text half away from zero.
void RoundToDigitCount(TDecimal& d, int count) {
    if (count >= d.Digits.size())
        return;
    // A negative count means that the first significant digit lies at least two places below the
    // last kept one, so the value cannot round up: 0.05 to no decimals is 0. A count of 0 goes on,
    // because 0.5 must still become 1.
    if (count < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    const bool up = d.Digits[count] >= '5';
    d.Digits.truncate(count);
    if (up) {
        // Carries through the nines. When it runs past the front, a new leading 1 moves the point:
        // 9.99 to one decimal goes from "999" with exponent 1 to "1" with exponent 2, which is 10.
        int i = count - 1;
        while (i >= 0 && d.Digits[i] == '9')
            d.Digits[i--] = '0';
        if (i >= 0) {
            d.Digits[i] = char(d.Digits[i] + 1);
        } else {
            d.Digits.prepend('1');
            d.Exponent += 1;
        }
    }
    TrimTrailingZeros(d);
}

// The digits to keep are those before the point plus the decimals: 1234.567 to 2 decimals keeps 4
// + 2 digits. Rounding works on the 15-digit decimal text, so 1.005 gives 1.01 although the binary
// value lies slightly below it.
void RoundToDecimals(TDecimal& d, int decimals) {
    if (!d.IsZero())
        RoundToDigitCount(d, d.Exponent + decimals);
}

// Integer digits of the value (empty below 1).
QString IntegerDigits(const TDecimal& d) {
    QString digits;
    // Trimmed zeros come back here: "12" with exponent 4 gives "1200".
    for (int i = 0; i < d.Exponent; ++i)
        digits += i < d.Digits.size() ? QChar(d.Digits[i]) : QChar('0');
    return digits;
}

// The first `count` digits after the decimal point.
QString FractionDigits(const TDecimal& d, int count) {
    QString digits;
    for (int i = 0; i < count; ++i) {
        // A negative index is a zero between the point and the first significant digit: 0.05 has
        // exponent -1, so two decimals give "05".
        const int index = d.Exponent + i;
        digits += index >= 0 && index < d.Digits.size() ? QChar(d.Digits[index]) : QChar('0');
    }
    return digits;
}

// Places a separator wherever the number of digits still to come is a multiple of three, so
// "1234567" becomes "1.234.567" with a dot. A null separator turns grouping off.
QString GroupThousands(const QString& digits, QChar separator) {
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        grouped += digits[i];
        const int left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0 && !separator.isNull())
            grouped += separator;
    }
    return grouped;
}

// Callers must have found the value to be non-finite first, as any other value would come out as
// "INF" or "-INF".
QString SpecialText(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// The sign is kept apart from the padding, so -5 with two digits gives "-05".
QString ExponentText(int exponent, bool forceSign, int minDigits) {
    QString text = exponent < 0 ? "-" : (forceSign ? "+" : "");
    return text + QString::number(std::abs(exponent)).rightJustified(minDigits, '0');
}

// General text: fixed notation while the integer digits fit the precision and the value is at least
// 0.0001, otherwise one integer digit and an exponent.
QString GeneralText(TDecimal d, int precision, int minExponentDigits, const TFormatSettings& settings) {
    RoundToDigitCount(d, precision);
    // Returning before the sign is read keeps -0.0 from showing as "-0".
    if (d.IsZero())
        return "0";
    QString text = d.Negative ? "-" : "";
    // The exponent here is one higher than in the written form: 0.0001 has -3 and stays fixed,
    // while 0.00001 has -4 and is written "1E-5".
    if (d.Exponent > precision || d.Exponent < -3) {
        text += QChar(d.Digits[0]);
        if (d.Digits.size() > 1)
            text += settings.DecimalSeparator + QString::fromLatin1(d.Digits.mid(1));
        return text + "E" + ExponentText(d.Exponent - 1, false, minExponentDigits);
    }
    const QString integer = IntegerDigits(d);
    text += integer.isEmpty() ? "0" : integer;
    // Counts the decimals that carry digits, leading zeros included: 0.05 has 1 - (-1) = 2. For
    // whole numbers it is zero or less, and no separator is written.
    const int decimals = d.Digits.size() - d.Exponent;
    if (decimals > 0)
        text += settings.DecimalSeparator + FractionDigits(d, decimals);
    return text;
}

// ---- Patterns ----

struct TPatternToken {
    enum Kind { Literal, IntegerDigit, FractionDigit, Point, Exponent } kind;
    QString text;           // Literal
    bool zero = false;      // a "0" placeholder rather than "#"
    bool forceSign = false; // Exponent: "E+"
    // Exponent: the least number of digits to show, one for each "0" after the sign, up to four.
    int exponentDigits = 0;
};

// A parsed section: the tokens in their written order, with the totals that rounding and padding
// need before the first token can be laid out.
struct TPattern {
    QList<TPatternToken> tokens;
    bool thousands = false;
    bool scientific = false;
    int integerPlaces = 0;
    int fractionPlaces = 0;
    int minInteger = 0;  // integer digits always shown
    int minFraction = 0; // decimals always shown
};

TPattern ParsePattern(const QString& section) {
    TPattern p;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    // Joins neighbouring literal characters into one token.
    auto literal = [&p](const QString& text) {
        if (!p.tokens.isEmpty() && p.tokens.last().kind == TPatternToken::Literal)
            p.tokens.last().text += text;
        else
            p.tokens.append(TPatternToken{TPatternToken::Literal, text});
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '"' || c == '\'') {
            // An unclosed quote runs to the end of the section. Setting i to the closing quote
            // lets the loop step over it, and a quote of the other kind inside is plain text.
            const int close = section.indexOf(c, i + 1);
            const int end = close < 0 ? section.size() : close;
            literal(section.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            TPatternToken token{afterPoint ? TPatternToken::FractionDigit : TPatternToken::IntegerDigit, {}};
            token.zero = c == '0';
            if (afterPoint) {
                ++p.fractionPlaces;
                // Overwritten at each "0", so the last one decides: "0.0#" always shows one
                // decimal, "0.#0" two.
                if (token.zero)
                    p.minFraction = p.fractionPlaces;
            } else {
                if (token.zero && firstIntegerZero < 0)
                    firstIntegerZero = p.integerPlaces;
                ++p.integerPlaces;
            }
            p.tokens.append(token);
        } else if (c == '.') {
            // Further points are dropped, and placeholders after the first point all count as
            // decimals.
            if (!afterPoint)
                p.tokens.append(TPatternToken{TPatternToken::Point, {}});
            afterPoint = true;
        } else if (c == ',') {
            // Adds no token: a comma anywhere outside quotes switches grouping on and is not
            // itself shown.
            p.thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-') && !p.scientific) {
            TPatternToken token{TPatternToken::Exponent, {}};
            token.forceSign = section[i + 1] == '+';
            // Skips the letter and its sign. The zeros that follow are consumed here so that they
            // do not become digit placeholders, and the step back afterwards makes up for the
            // loop's own increment.
            i += 2;
            while (i < section.size() && section[i] == '0' && token.exponentDigits < 4) {
                ++token.exponentDigits;
                ++i;
            }
            --i;
            p.scientific = true;
            p.tokens.append(token);
        } else {
            literal(QString(c));
        }
    }
    // Every place from the first "0" up to the point is compulsory, "#" included: "#,##0" has four
    // places with the zero at index 3, so one digit; "0###" asks for four.
    if (firstIntegerZero >= 0)
        p.minInteger = p.integerPlaces - firstIntegerZero;
    return p;
}

// Splits at semicolons outside quotes. The quotes stay in the text because ParsePattern interprets
// them later. At least one section is always returned, possibly empty, so callers may read the
// first without checking.
QStringList SplitSections(const QString& format) {
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Lays the digits into the pattern; `integer` already carries the leading zeros the pattern asks for.
// Digits beyond the integer placeholders all go to the first one.
QString ApplyPattern(const TPattern& p, const QString& integer, const QString& fraction,
                     const QString& exponent, const TFormatSettings& settings) {
    QStringList integerTexts; // each digit with the thousands separator that follows it
    for (int i = 0; i < integer.size(); ++i) {
        const int left = integer.size() - 1 - i;
        const bool separator =
            p.thousands && left > 0 && left % 3 == 0 && !settings.ThousandSeparator.isNull();
        integerTexts.append(separator ? integer[i] + QString(settings.ThousandSeparator)
                                      : QString(integer[i]));
    }
    // Negative when the number has fewer digits than places. With "#,##0", 1234567 gives 7 - 4 =
    // 3, and the first placeholder writes three digits before its own; 5 gives -3, so the first
    // three placeholders write nothing.
    const int extra = integer.size() - p.integerPlaces;
    // False for patterns without integer places. The integer digits must still appear: before the
    // point, as 12.5 with ".00" gives "12,50", or at the very front when there is no point.
    bool integersShown = p.integerPlaces > 0;
    QString text;
    int integerIndex = 0;
    int fractionIndex = 0;
    for (const TPatternToken& token : p.tokens) {
        switch (token.kind) {
        case TPatternToken::Literal:
            text += token.text;
            break;
        case TPatternToken::IntegerDigit: {
            if (integerIndex == 0)
                for (int i = 0; i < extra; ++i)
                    text += integerTexts[i];
            const int pos = extra + integerIndex++;
            if (pos >= 0)
                text += integerTexts[pos];
            break;
        }
        case TPatternToken::Point:
            if (!integersShown) {
                text += integerTexts.join(QString());
                integersShown = true;
            }
            // No separator is left dangling when the optional decimals were trimmed: 5 with "0.##"
            // is "5".
            if (!fraction.isEmpty())
                text += settings.DecimalSeparator;
            break;
        case TPatternToken::FractionDigit:
            if (fractionIndex < fraction.size())
                text += fraction[fractionIndex];
            ++fractionIndex;
            break;
        case TPatternToken::Exponent:
            text += exponent;
            break;
        }
    }
    if (!integersShown)
        text.prepend(integerTexts.join(QString()));
    return text;
}

// Removes optional zeros down to the compulsory count: "50" with a minimum of 1 becomes "5".
QString TrimFraction(QString fraction, int minDigits) {
    while (fraction.size() > minDigits && fraction.endsWith('0'))
        fraction.chop(1);
    return fraction;
}

// The pattern applied to the magnitude of a value (the caller adds a sign where needed).
QString FormatMagnitude(const TPattern& p, TDecimal d, const TFormatSettings& settings) {
    QString exponent;
    if (p.scientific) {
        // Rounding comes before the exponent is read, since a carry changes it: 9.999 with
        // "0.00E+00" becomes 10 and shows "1,00E+01". Setting the exponent to the number of
        // integer places then lets the ordinary digit functions lay out the mantissa.
        RoundToDigitCount(d, std::max(1, p.integerPlaces + p.fractionPlaces));
        const int shownExponent = d.IsZero() ? 0 : d.Exponent - p.integerPlaces;
        if (!d.IsZero())
            d.Exponent = p.integerPlaces;
        for (const TPatternToken& token : p.tokens)
            if (token.kind == TPatternToken::Exponent)
                exponent = "E" + ExponentText(shownExponent, token.forceSign, token.exponentDigits);
    } else {
        RoundToDecimals(d, p.fractionPlaces);
    }
    QString integer = IntegerDigits(d);
    while (integer.startsWith('0') && integer.size() > p.minInteger)
        integer.remove(0, 1);
    // Pads up to the compulsory places: 5 with "000" gives "005".
    if (integer.size() < p.minInteger)
        integer = integer.rightJustified(p.minInteger, '0');
    const QString fraction = TrimFraction(FractionDigits(d, p.fractionPlaces), p.minFraction);
    return ApplyPattern(p, integer, fraction, exponent, settings);
}

// The value as a currency amount holds it: four decimals, halves away from zero.
double CurrencyValue(double value) {
    // Rounds in decimal, so 1.00005 becomes 1.0001. The result is then read back from text with a
    // "." whatever the settings say, which gives the double closest to that decimal. A negative
    // amount that rounds to zero returns plain 0.
    TDecimal d = ToDecimal(value);
    RoundToDecimals(d, 4);
    if (d.IsZero())
        return 0;
    const QByteArray text = "0." + d.Digits + "e" + QByteArray::number(d.Exponent);
    double magnitude = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), magnitude);
    return d.Negative ? -magnitude : magnitude;
}

const char* const InvalidFloatMessage = "'%1' não é um valor de ponto flutuante válido";
const char* const InvalidIntegerMessage = "'%1' não é um valor inteiro válido";

} // namespace

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings) {
    if (!std::isfinite(value))
        return SpecialText(value);
    const QStringList sections = SplitSections(format);
    // An empty first section means general text for every value, even when later sections are
    // filled. An empty second or third section counts as absent.
    if (sections[0].isEmpty())
        return FloatToStr(value, settings);
    const bool hasNegative = sections.size() > 1 && !sections[1].isEmpty();
    const bool hasZero = sections.size() > 2 && !sections[2].isEmpty();

    const TDecimal d = ToDecimal(value);
    // A negative section formats the magnitude and supplies its own sign: "0.00;(0.00)" shows -5
    // as "(5,00)".
    const TPattern pattern = ParsePattern(d.Negative && hasNegative ? sections[1] : sections[0]);
    // Beyond 18 integer digits a fixed pattern gives way to general text, so 1E20 with "0.00" is
    // "1E20".
    if (!pattern.scientific && d.Exponent > 18)
        return FloatToStr(value, settings);
    // This copy just decides whether the value shows as zero; FormatMagnitude rounds the original
    // itself. Without the test, -0.001 with "0.00" would read "-0,00".
    TDecimal rounded = d;
    if (!pattern.scientific)
        RoundToDecimals(rounded, pattern.fractionPlaces);
    if (rounded.IsZero()) {
        // Zero, or a value that the pattern shows as zero: the zero section, and never a sign.
        return FormatMagnitude(ParsePattern(hasZero ? sections[2] : sections[0]), TDecimal{}, settings);
    }
    const QString text = FormatMagnitude(pattern, d, settings);
    return d.Negative && !hasNegative ? "-" + text : text;
}

// Fifteen digits hide the binary remainder, so 0.1 reads "0,1".
QString FloatToStr(double value, const TFormatSettings& settings) {
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
}

// The meaning of `digits` depends on the format: the least number of exponent digits for ffGeneral
// and ffExponent, the number of decimals for the others.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings) {
    if (!std::isfinite(value))
        return SpecialText(value);
    precision = std::clamp(precision, 1, 17);
    // Converts with at least 15 digits and then rounds in decimal, so a low precision follows the
    // same half-away rule: 2.675 to 3 digits is 2.68.
    TDecimal d = ToDecimal(value, std::max(15, precision));
    RoundToDigitCount(d, precision);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return GeneralText(d, precision, digits, settings);
    case TFloatFormat::ffExponent: {
        QString text = d.Negative ? "-" : "";
        // Exponent 0 makes FractionDigits return the significant digits themselves, padded with
        // zeros to the precision.
        const QString mantissa = FractionDigits(TDecimal{false, d.Digits, 0}, precision);
        text += mantissa.left(1);
        if (precision > 1)
            text += settings.DecimalSeparator + mantissa.mid(1);
        return text + "E" + ExponentText(d.IsZero() ? 0 : d.Exponent - 1, true, std::clamp(digits, 0, 4));
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
        // With more integer digits than the precision covers, the tail would be invented zeros, so
        // general text is used.
        if (d.Exponent > precision)
            return GeneralText(d, precision, 0, settings);
        digits = std::clamp(digits, 0, 18);
        RoundToDecimals(d, digits);
        QString integer = IntegerDigits(d);
        if (integer.isEmpty())
            integer = "0";
        if (format != TFloatFormat::ffFixed)
            integer = GroupThousands(integer, settings.ThousandSeparator);
        QString number = integer;
        if (digits > 0)
            number += settings.DecimalSeparator + FractionDigits(d, digits);
        if (format == TFloatFormat::ffCurrency)
            number = settings.CurrencyString + " " + number;
        // Tested after rounding, so -0.001 with 2 decimals is "0,00". The minus goes before the
        // currency string: "-R$ 5,00".
        return d.Negative && !d.IsZero() ? "-" + number : number;
    }
    }
    return {};
}

// Writes into the caller's buffer without a terminating zero and returns the length. Finite values
// below 1E18 need no QString; their longest text is 38 characters: a sign, 18 integer digits, the
// separator and 18 decimals.
int FixedText(char* out, double value, int decimals, char decimalSeparator) {
    const auto copied = [out](const QString& text) {
        const QByteArray bytes = text.toLatin1().left(FixedTextSize);
        std::copy(bytes.begin(), bytes.end(), out);
        return int(bytes.size());
    };
    if (!std::isfinite(value))
        return copied(SpecialText(value));
    decimals = std::clamp(decimals, 0, 18);
    // The 15 significant digits of the value and the power of ten of the first one.
    char scientific[32];
    const auto converted = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                         std::chars_format::scientific, 14);
    const char* exponentText = std::find(scientific, converted.ptr, 'e') + 1;
    if (*exponentText == '+')
        ++exponentText; // from_chars takes no plus sign
    int exponent = 0;
    std::from_chars(exponentText, converted.ptr, exponent);
    if (exponent >= 18) {
        TFormatSettings settings = TFormatSettings::Invariant();
        settings.DecimalSeparator = QChar(decimalSeparator);
        return copied(FloatToStr(value, settings));
    }
    char digits[16] = {};
    digits[0] = '0'; // room for a carry out of the first digit
    digits[1] = scientific[0];
    // Skips the point at index 1: the 15 significant digits end up in digits[1] to digits[15].
    std::copy(scientific + 2, scientific + 16, digits + 2);
    int first = 1;
    // Round half away from zero at the last decimal kept.
    const int kept = exponent + 1 + decimals;
    // With `kept` below 0 the value is too small to round up to the last place. With 0 it may
    // still do so: 0.6 to no decimals looks at digits[1], carries into digits[0] and gives "1".
    if (value == 0 || kept < 0) {
        std::fill(digits + 1, digits + 16, '0');
    } else if (kept < 15) {
        const bool up = digits[1 + kept] >= '5';
        std::fill(digits + 1 + kept, digits + 16, '0');
        // The carry stops at digits[0] at the latest, which holds '0'; the bound says so.
        for (int i = kept; up && i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                digits[i] = char(digits[i] + 1);
                break;
            }
        }
        // The carry made a new first digit: 9.99 to one decimal becomes "100" read from digits[0],
        // with exponent 1, and is written "10.0".
        if (digits[0] != '0') {
            first = 0;
            ++exponent;
        }
    }
    // Positions before the first digit are the zeros after the point in numbers such as 0.05;
    // those past the fifteenth digit have no significant digit left. Both read as '0'.
    const auto digitAt = [&](int position) { // position 0 is the first significant digit
        return position >= 0 && first + position < 16 ? digits[first + position] : '0';
    };
    int length = 0;
    // Looks at the digits after rounding, so a negative value that became zero gets no minus.
    if (std::signbit(value) && std::any_of(digits, digits + 16, [](char c) { return c > '0'; }))
        out[length++] = '-';
    if (exponent < 0)
        out[length++] = '0';
    for (int i = 0; i <= exponent; ++i)
        out[length++] = digitAt(i);
    if (decimals > 0)
        out[length++] = decimalSeparator;
    for (int i = 1; i <= decimals; ++i)
        out[length++] = digitAt(exponent + i);
    return length;
}

void AppendFixed(QString& out, double value, int decimals, QChar decimalSeparator) {
    char text[FixedTextSize];
    // The length is passed on because the buffer has no terminator.
    out.append(QLatin1StringView(text, FixedText(text, value, decimals, decimalSeparator.toLatin1())));
}

// The value is rounded twice, first to four decimals and then by the pattern: 0.12345 with "0.000"
// becomes 0.1235 and shows "0,124", where FormatFloat alone shows "0,123".
QString FormatCurr(const QString& format, double value, const TFormatSettings& settings) {
    return FormatFloat(format, CurrencyValue(value), settings);
}

QString CurrToStr(double value, const TFormatSettings& settings) {
    return FloatToStrF(CurrencyValue(value), TFloatFormat::ffGeneral, 15, 0, settings);
}

QString CurrToStrF(double value, TFloatFormat format, int digits, const TFormatSettings& settings) {
    return FloatToStrF(CurrencyValue(value), format, 15, digits, settings);
}

// With the default settings 1234.5 becomes "R$ 1.234,50".
QString CurrencyText(double value, const TFormatSettings& settings) {
    return CurrToStrF(value, TFloatFormat::ffCurrency, settings.CurrencyDecimals, settings);
}

// Copies the text into the plain form that from_chars reads, with "." as the point. Thousands
// separators are not accepted: "1.234,50" with a decimal comma stops at the dot and fails. On
// failure `value` keeps what it held.
bool TryStrToFloat(QStringView text, double& value, QChar decimalSeparator) {
    const QStringView t = text.trimmed();
    // Numbers are short: the plain form is built on the stack unless the text is unusually long.
    char stackBuffer[64];
    std::string heapBuffer;
    char* plain = stackBuffer;
    // Each character read writes at most one, so the trimmed length bounds the plain text.
    if (t.size() >= qsizetype(sizeof stackBuffer)) {
        heapBuffer.resize(t.size() + 1);
        plain = heapBuffer.data();
    }
    int length = 0;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        plain[length++] = char(t[i++].unicode());
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            plain[length++] = char(c.unicode());
            ++digits;
        } else if (c == decimalSeparator && !point) {
            plain[length++] = '.';
            point = true;
        } else {
            break;
        }
    }
    // A sign or separator alone is no number, while ",5" is accepted with a comma as separator.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain[length++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            plain[length++] = char(t[i++].unicode());
        int exponentDigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++exponentDigits)
            plain[length++] = char(t[i].unicode());
        if (exponentDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    // from_chars refuses a leading plus, though it takes one in the exponent.
    const char* begin = plain + (plain[0] == '+' ? 1 : 0);
    double parsed = 0;
    const auto [end, error] = std::from_chars(begin, plain + length, parsed);
    // Also catches numbers outside the range of a double, such as "1e999".
    if (error != std::errc() || end != plain + length)
        return false;
    value = parsed;
    return true;
}

bool TryStrToFloat(const QString& text, double& value, QChar decimalSeparator) {
    return TryStrToFloat(QStringView(text), value, decimalSeparator);
}

// Of the settings, just the decimal separator matters for reading.
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings) {
    return TryStrToFloat(text, value, settings.DecimalSeparator);
}

double StrToFloat(const QString& text, QChar decimalSeparator) {
    // The lambda binds the separator, leaving the text-and-result shape shared with the integer
    // readers.
    return ReadOrRaise<double>(
        text,
        [decimalSeparator](const QString& t, double& v) { return TryStrToFloat(t, v, decimalSeparator); },
        InvalidFloatMessage);
}

double StrToFloat(const QString& text, const TFormatSettings& settings) {
    return StrToFloat(text, settings.DecimalSeparator);
}

double StrToFloatDef(const QString& text, double defaultValue, QChar decimalSeparator) {
    return ReadOrDefault(
        text,
        [decimalSeparator](const QString& t, double& v) { return TryStrToFloat(t, v, decimalSeparator); },
        defaultValue);
}

double StrToFloatDef(const QString& text, double defaultValue, const TFormatSettings& settings) {
    return StrToFloatDef(text, defaultValue, settings.DecimalSeparator);
}

namespace {

// Reads a decimal or hexadecimal integer of `bits` bits; hexadecimal may fill the unsigned range
// and then wraps, as colour values written "$FFRRGGBB" rely on.
bool ParseInteger(const QString& text, int bits, qint64& value) {
    // The sign comes before the base prefix, so "-$10" is -16. A sign or prefix with no digits
    // after it fails.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size())
        return false;
    // The decimal limit is one above the largest positive value, so that the most negative number
    // can be read through its magnitude.
    const quint64 limit = base == 16 ? (bits == 64 ? std::numeric_limits<quint64>::max() : 0xFFFFFFFFull)
                                     : (bits == 64 ? quint64(1) << 63 : quint64(1) << 31);
    quint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Checks before multiplying, so the magnitude never passes the limit. For 32 bits,
        // 214748364 followed by 8 is still accepted, followed by 9 it is not.
        if (magnitude > (limit - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
    }
    // Only the negative form may reach the limit: "-2147483648" reads as 32 bits, "2147483648"
    // does not.
    if (base == 10 && !negative && magnitude == limit)
        return false;
    if (base == 16) {
        // At 32 bits the cast through qint32 extends the sign, so "$FFFFFFFF" becomes -1.
        const qint64 wrapped = bits == 64 ? qint64(magnitude) : qint64(qint32(quint32(magnitude)));
        value = negative ? -wrapped : wrapped;
    } else {
        // Negating as unsigned avoids signed overflow for the most negative 64-bit value.
        value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    }
    return true;
}

} // namespace

bool TryStrToInt64(const QString& text, qint64& value) {
    return ParseInteger(text, 64, value);
}

// Parses into 64 bits first, so `value` changes on success alone.
bool TryStrToInt(const QString& text, int& value) {
    qint64 wide = 0;
    if (!ParseInteger(text, 32, wide))
        return false;
    value = int(wide);
    return true;
}

int StrToInt(const QString& text) {
    return ReadOrRaise<int>(text, TryStrToInt, InvalidIntegerMessage);
}

int StrToIntDef(const QString& text, int defaultValue) {
    return ReadOrDefault(text, TryStrToInt, defaultValue);
}

qint64 StrToInt64(const QString& text) {
    return ReadOrRaise<qint64>(text, TryStrToInt64, InvalidIntegerMessage);
}

qint64 StrToInt64Def(const QString& text, qint64 defaultValue) {
    return ReadOrDefault(text, TryStrToInt64, defaultValue);
}
