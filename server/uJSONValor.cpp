/*
 * Turns JSON members into text first and derives whole numbers from that text.
 */
#include "server/uJSONValor.h"

#include "library/fmx/JSON.h"

#include <cmath>

QString TextoDoValor(const TJSONObject& json, const QString& chave) {
    const TZAbstractObject* valor = json.opt(chave);
    if (valor == nullptr)
        return {};
    // Numbers are printed with up to 15 significant digits, so 1.0 gives "1".
    if (valor->kind() == ZKind::Integer || valor->kind() == ZKind::Double)
        return QString::number(static_cast<const _Number*>(valor)->doubleValue(), 'g', 15);
    return valor->toString();
}

std::optional<qint64> InteiroDoValor(const TJSONObject& json, const QString& chave) {
    const QString texto = TextoDoValor(json, chave).trimmed();
    bool ok = false;
    const qint64 inteiro = texto.toLongLong(&ok);
    if (ok)
        return inteiro;
    // Beyond 2^53 a double no longer holds every whole number exactly.
    const double numero = texto.toDouble(&ok);
    // The negated comparison also rejects NaN, for which "<=" is false; 2.5 fails the floor test.
    if (!ok || !(std::abs(numero) <= 9007199254740992.0) || numero != std::floor(numero))
        return std::nullopt;
    return qint64(numero);
}
