#include "server/uJSONValor.h"

#include "library/fmx/JSON.h"

QString TextoDoValor(const TJSONObject& json, const QString& chave) {
    const TZAbstractObject* valor = json.opt(chave);
    if (valor == nullptr)
        return {};
    if (valor->kind() == ZKind::Integer || valor->kind() == ZKind::Double)
        return QString::number(static_cast<const _Number*>(valor)->doubleValue(), 'g', 15);
    return valor->toString();
}
