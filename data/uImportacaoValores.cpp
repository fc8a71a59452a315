#include "data/uImportacaoValores.h"

#include "library/fmx/JSON.h"
#include "platform/sys/Exception.h"
#include "platform/text/DayNumber.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace Importacao {

namespace {

// Whole numbers up to 2^53 are exact in a double and are written without a fraction.
QString TextoDeNumero(double valor) {
    if (std::isfinite(valor) && valor == std::trunc(valor) && std::fabs(valor) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(valor));
    return QString::number(valor, 'g', 15);
}

} // namespace

QString Texto(const TJSONObject& registro, const QString& membro) {
    const TZAbstractObject* valor = registro.get(membro);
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

double NumeroTexto(const TJSONObject& registro, const QString& membro) {
    const TZAbstractObject* valor = registro.get(membro);
    if (valor->kind() == ZKind::Integer || valor->kind() == ZKind::Double)
        return static_cast<const _Number*>(valor)->doubleValue();
    double numero = 0;
    if (valor->kind() == ZKind::String &&
        TryStrToFloat(static_cast<const _String*>(valor)->value(), numero, QChar('.')))
        return numero;
    throw EConvertError(QString("\"%1\" não é um número válido em %2.").arg(valor->toString(), membro));
}

QString Data(const TJSONObject& registro, const QString& membro) {
    return registro.getDateTime(membro).date().toString(QStringLiteral("yyyy-MM-dd"));
}

int FlagSN(const TJSONObject& registro, const QString& membro) {
    return registro.getString(membro) == QLatin1String("S") ? 1 : 0;
}

int Booleano(const TJSONObject& registro, const QString& membro) {
    return registro.getBoolean(membro) ? 1 : 0;
}

int BooleanoOpcional(const TJSONObject& registro, const QString& membro) {
    return registro.has(membro) ? Booleano(registro, membro) : 0;
}

QString ArrayTexto(const TJSONObject& registro, const QString& membro) {
    return registro.getJSONArray(membro)->toString();
}

} // namespace Importacao
