/*
 * Turns members of JSON answers into numbers, text and display strings without raising errors for
 * missing or odd values. NumeroJSON and TextoJSON do the reading, and ValorJSON builds on both to
 * format a value for the screen. LerObjeto and LinhasJSON come before them, checking that an
 * answer has the expected shape.
 */
#include "queries/uValoresConsulta.h"

#include "library/fmx/JSON.h"
#include "platform/text/NumberText.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

double NumeroJSON(const TJSONObject& objeto, const QString& chave) {
    const TZAbstractObject* valor = objeto.opt(chave);
    if (valor == nullptr)
        return 0;
    if (const auto* numero = dynamic_cast<const _Number*>(valor))
        return numero->doubleValue();
    const auto* texto = dynamic_cast<const _String*>(valor);
    if (texto == nullptr)
        return 0;
    const QString limpo = texto->value().trimmed();
    bool ok = false;
    // The server's form goes first, so a point without a comma is a decimal point: "1.500" reads
    // as 1.5.
    const double servidor = QLocale::c().toDouble(limpo, &ok);
    if (ok)
        return servidor;
    QString brasileiro = limpo;
    // "1.234,56" fails above, loses its point and becomes "1234.56".
    brasileiro.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const double local = QLocale::c().toDouble(brasileiro, &ok);
    // The comma is required because removing the points can make a number out of other text:
    // "1.2.3" would become 123, but gives 0.
    return ok && limpo.contains(QLatin1Char(',')) ? local : 0;
}

QString TextoJSON(const TJSONObject& objeto, const QString& chave) {
    const TZAbstractObject* valor = objeto.opt(chave);
    if (valor == nullptr || dynamic_cast<const _Null*>(valor))
        return {};
    if (const auto* texto = dynamic_cast<const _String*>(valor))
        return texto->value();
    // Integers are handled before other numbers so that long ones keep every digit;
    // 12345678901234567 would lose its last digits in the 15-digit form below.
    if (const auto* inteiro = dynamic_cast<const _Integer*>(valor))
        return QString::number(inteiro->int64Value());
    if (const auto* numero = dynamic_cast<const _Number*>(valor))
        return QString::number(numero->doubleValue(), 'g', 15);
    return valor->toString();
}

namespace {

// A date as the gateways send it (ISO, Brazilian or dotted, with or without the time); invalid
// when none reads.
QDate DataTexto(const QString& texto) {
    for (const char* formato :
         {"yyyy-MM-dd", "dd/MM/yyyy", "dd.MM.yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        // The text is cut to the length of the format, so the date formats also read a text that
        // has a time after the date.
        const QDateTime data = QDateTime::fromString(texto.left(QString(formato).size()), formato);
        if (data.isValid())
            return data.date();
    }
    return {};
}

} // namespace

QString ValorJSON(const TJSONObject& objeto, const QString& chave, TFormatoValor formato) {
    // Only a missing or null member gives "-" here; text that is no number reaches the numeric
    // formats as 0.
    if (!objeto.has(chave) || objeto.isNull(chave))
        return QStringLiteral("-");
    switch (formato) {
    case TFormatoValor::Inteiro:
        return FormatFloat("#0", NumeroJSON(objeto, chave));
    case TFormatoValor::Percentual:
        return FormatFloat("0.00 %", NumeroJSON(objeto, chave));
    case TFormatoValor::Moeda:
        return FormatFloat("R$ #,###,##0.00", NumeroJSON(objeto, chave));
    case TFormatoValor::Data: {
        const QDate data = DataTexto(TextoJSON(objeto, chave).trimmed());
        return data.isValid() ? data.toString("dd/MM/yyyy") : QStringLiteral("-");
    }
    case TFormatoValor::Texto:
        break;
    }
    return TextoJSON(objeto, chave);
}

std::unique_ptr<TJSONObject> LerObjeto(const QString& texto) {
    // Arrays, error pages and empty answers are turned away before any parsing.
    if (!texto.trimmed().startsWith(QLatin1Char('{')))
        return nullptr;
    try {
        return std::make_unique<TJSONObject>(texto);
    } catch (const std::exception&) {
        return nullptr;
    }
}

const TJSONArray* LinhasJSON(const TJSONObject* resposta, const QString& chave) {
    const TJSONArray* linhas = resposta ? resposta->optJSONArray(chave) : nullptr;
    if (!linhas)
        return nullptr;
    // One entry of another kind rejects the whole array, so callers can use each row without a
    // check. An empty array passes and is returned with length 0.
    for (int i = 0; i < linhas->length(); ++i)
        if (!linhas->optJSONObject(i))
            return nullptr;
    return linhas;
}

QString CodificarURL(const QString& texto) {
    // The encoded form is plain ASCII, so nothing is lost in the conversion: "ã" becomes "%C3%A3",
    // its two UTF-8 bytes.
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}
