#pragma once
// Numbers as text the way the system writes and reads them: Delphi-style patterns
// ("#,##0.00", "0.000", "R$ #,###,##0.00", sections for negatives and zero), shortest general
// text, money, and strict parsing with an explicit decimal separator.
// Pure functions; any thread (the process-wide settings are only read).

#include "platform/text/FormatSettings.h"

#include <QString>

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Formats by a pattern: "0" digit, "#" optional digit, "." decimal point, "," thousands grouping,
// "E+"/"E-" exponent, quoted literals, ";" separating the sections for positive, negative and
// zero values. Rounds the value's 15-digit decimal text half away from zero.
QString FormatFloat(const QString& format, double value, const TFormatSettings& settings = FormatSettings());

// The shortest general text of at most 15 significant digits: 1234.5 → "1234,5", 1e20 → "1E20".
QString FloatToStr(double value, const TFormatSettings& settings = FormatSettings());
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings = FormatSettings());

// Appends FormatFloat("0.00…", value) with `decimals` zeros and the given (ASCII) decimal separator,
// without building intermediate texts: for writers of large documents.
void AppendFixed(QString& out, double value, int decimals, QChar decimalSeparator);
// The same text as ASCII bytes into out, which holds FixedTextSize bytes; gives its length.
constexpr int FixedTextSize = 64;
int FixedText(char* out, double value, int decimals, char decimalSeparator);

// Money: the value is first brought to four decimals, as a currency amount holds.
QString FormatCurr(const QString& format, double value, const TFormatSettings& settings = FormatSettings());
QString CurrToStr(double value, const TFormatSettings& settings = FormatSettings());
QString CurrToStrF(double value, TFloatFormat format, int digits,
                   const TFormatSettings& settings = FormatSettings());
// "R$ 1.234,50": the currency symbol, a blank and the amount with thousands and the currency decimals.
QString CurrencyText(double value, const TFormatSettings& settings = FormatSettings());

// Text to number: optional blanks around, a sign, digits with the one decimal separator, an optional
// exponent; no thousands separators. Failures raise EConvertError with a Portuguese message.
double StrToFloat(const QString& text, const TFormatSettings& settings = FormatSettings());
double StrToFloat(const QString& text, QChar decimalSeparator);
double StrToFloatDef(const QString& text, double defaultValue,
                     const TFormatSettings& settings = FormatSettings());
double StrToFloatDef(const QString& text, double defaultValue, QChar decimalSeparator);
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings = FormatSettings());
bool TryStrToFloat(const QString& text, double& value, QChar decimalSeparator);
bool TryStrToFloat(QStringView text, double& value, QChar decimalSeparator);

// Decimal integers with an optional sign, or hexadecimal after "$" or "0x" (which may fill every bit,
// so "$FFFFFFFF" is -1).
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);
bool TryStrToInt(const QString& text, int& value);
qint64 StrToInt64(const QString& text);
qint64 StrToInt64Def(const QString& text, qint64 defaultValue);
bool TryStrToInt64(const QString& text, qint64& value);
