#include "queries/uValoresConsulta.h"

#include "library/fmx/JSON.h"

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
    const double servidor = QLocale::c().toDouble(limpo, &ok);
    if (ok)
        return servidor;
    QString brasileiro = limpo;
    brasileiro.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const double local = QLocale::c().toDouble(brasileiro, &ok);
    return ok && limpo.contains(QLatin1Char(',')) ? local : 0;
}

QString TextoJSON(const TJSONObject& objeto, const QString& chave) {
    const TZAbstractObject* valor = objeto.opt(chave);
    if (valor == nullptr || dynamic_cast<const _Null*>(valor))
        return {};
    if (const auto* texto = dynamic_cast<const _String*>(valor))
        return texto->value();
    if (const auto* inteiro = dynamic_cast<const _Integer*>(valor))
        return QString::number(inteiro->int64Value());
    if (const auto* numero = dynamic_cast<const _Number*>(valor))
        return QString::number(numero->doubleValue(), 'g', 15);
    return valor->toString();
}

std::unique_ptr<TJSONObject> LerObjeto(const QString& texto) {
    if (!texto.trimmed().startsWith(QLatin1Char('{')))
        return nullptr;
    try {
        return std::make_unique<TJSONObject>(texto);
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString CodificarURL(const QString& texto) {
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}
