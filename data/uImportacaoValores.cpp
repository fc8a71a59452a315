/*
 * Converts single members of a JSON record into the text, numbers, dates and 0/1 flags that
 * columns store. The functions that accept several JSON kinds check the kind first and convert the
 * common ones here, leaving the rest to the JSON object's own reading or raising. Dates try a
 * direct rearrangement of characters before the general parser. No state is kept between calls.
 */
#include "data/uImportacaoValores.h"

#include "library/fmx/JSON.h"
#include "platform/sys/Exception.h"
#include "platform/text/DayNumber.h"
#include "platform/text/NumberText.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace Importacao {

namespace {

// Whole numbers up to 2^53 are exact in a double and are written without a fraction.
QString TextoDeNumero(double valor) {
    // The tests for a finite value and for its size come before the cast, which is undefined for a
    // double that qint64 cannot hold. So 12.0 gives "12", while 12.5 goes on to the line below.
    if (std::isfinite(valor) && valor == std::trunc(valor) && std::fabs(valor) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(valor));
    // Fifteen significant digits hide the binary rounding of a decimal fraction: 0.1 stays "0.1",
    // where 17 digits would show 0.10000000000000001.
    return QString::number(valor, 'g', 15);
}

// Gives -1 when a character is not an ASCII digit, a value no run of digits can produce. The
// caller must keep the range inside the text and short enough for an int; the longest used here is
// four digits.
int Digitos(QStringView texto, qsizetype inicio, qsizetype quantos) {
    int valor = 0;
    for (qsizetype i = inicio; i < inicio + quantos; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        valor = valor * 10 + (c - u'0');
    }
    return valor;
}

// The form the servers send, "dd/mm/yyyy" or "dd.mm.yyyy" with no time, read straight into
// "yyyy-mm-dd"; an empty text gives day 0. Any other text is left to the general reading.
bool DataSimples(QStringView texto, QString& data) {
    if (texto.isEmpty()) {
        data = QStringLiteral("1899-12-30");
        return true;
    }
    // The length is tested first, since the fixed positions read after it exist only in a text of
    // ten characters. Both separators must be the same: "05/03.2024" is refused.
    if (texto.size() != 10 || (texto[2] != u'/' && texto[2] != u'.') || texto[5] != texto[2])
        return false;
    const int dia = Digitos(texto, 0, 2);
    const int mes = Digitos(texto, 3, 2);
    const int ano = Digitos(texto, 6, 4);
    // A well-formed text may still name no day, such as "31/02/2024"; it is refused here too.
    if (dia < 0 || mes < 0 || ano < 0 || !QDate::isValid(ano, mes, dia))
        return false;
    data.resize(10);
    QChar* saida = data.data();
    const QChar* entrada = texto.data();
    // "05/03/2024" is copied in three pieces: "2024" to position 0, "03" to 5 and "05" to 8,
    // giving "2024-03-05".
    std::copy(entrada + 6, entrada + 10, saida);
    saida[4] = u'-';
    std::copy(entrada + 3, entrada + 5, saida + 5);
    saida[7] = u'-';
    std::copy(entrada, entrada + 2, saida + 8);
    return true;
}

} // namespace

QString Texto(const TJSONObject& registro, QAnyStringView membro) {
    const TZAbstractObject* valor = registro.get(membro);
    // The kind decides which cast is valid, so each cast stays under its own case.
    switch (valor->kind()) {
    case ZKind::Integer:
    case ZKind::Double:
        return TextoDeNumero(static_cast<const _Number*>(valor)->doubleValue());
    case ZKind::String:
        return static_cast<const _String*>(valor)->value();
    case ZKind::Null:
        return {};
    default:
        return valor->toString();
    }
}

double NumeroTexto(const TJSONObject& registro, QAnyStringView membro) {
    const TZAbstractObject* valor = registro.get(membro);
    if (valor->kind() == ZKind::Integer || valor->kind() == ZKind::Double)
        return static_cast<const _Number*>(valor)->doubleValue();
    double numero = 0;
    // The point is passed as the separator, so "12.5" is read as 12.5; a text that does not parse
    // falls through to the error.
    if (valor->kind() == ZKind::String &&
        TryStrToFloat(static_cast<const _String*>(valor)->value(), numero, QChar('.')))
        return numero;
    throw EConvertError(QString("\"%1\" não é um número válido em %2.").arg(valor->toString(), membro.toString()));
}

QString Data(const TJSONObject& registro, QAnyStringView membro) {
    const TZAbstractObject* valor = registro.get(membro);
    QString data;
    if (valor->kind() == ZKind::String && DataSimples(static_cast<const _String*>(valor)->value(), data))
        return data;
    return registro.getDateTime(membro).date().toString(QStringLiteral("yyyy-MM-dd"));
}

int FlagSN(const TJSONObject& registro, QAnyStringView membro) {
    // The comparison is exact: "s" and "S " both give 0.
    return registro.getString(membro) == QLatin1String("S") ? 1 : 0;
}

int Booleano(const TJSONObject& registro, QAnyStringView membro) {
    return registro.getBoolean(membro) ? 1 : 0;
}

int BooleanoOpcional(const TJSONObject& registro, QAnyStringView membro) {
    // Only absence gives 0; a member that is present goes through Booleano and can still raise.
    return registro.has(membro) ? Booleano(registro, membro) : 0;
}

QString ArrayTexto(const TJSONObject& registro, QAnyStringView membro) {
    return registro.getJSONArray(membro)->toString();
}

std::optional<qint64> CodigoNumerico(QStringView codigo) {
    constexpr int MaxDigitos = 18;
    qint64 numero = 0;
    int digitos = 0;
    for (const QChar c : codigo) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Leading zeros are not counted: "010" counts two digits, and "000" counts none and gives
        // 0.
        if (numero > 0 || c != u'0')
            ++digitos;
        numero = numero * 10 + (c.unicode() - u'0');
        if (digitos > MaxDigitos)
            return std::nullopt;
    }
    // An empty text never enters the loop and would otherwise come out as the number 0.
    return codigo.isEmpty() ? std::nullopt : std::optional<qint64>(numero);
}

} // namespace Importacao
