/*
 * Turns the text of chosen codes into a list and back, and spreads such a list over numbered
 * parameters. MarcadoresCodigos and VincularCodigos both count from 0, so they must get the same
 * name and the same number of codes for placeholders and values to meet.
 */
#include "lookups/uCodigosEscolhidos.h"

#include "platform/db/Query.h"

QStringList SepararCodigos(const QString& Lista) {
    QStringList codigos;
    if (Lista.isEmpty())
        return codigos;
    for (const QString& parte : Lista.split(',')) {
        QString codigo = parte.trimmed();
        if (codigo.size() >= 1 && codigo.startsWith('\'') && codigo.endsWith('\'')) {
            codigo = codigo.size() == 1 ? QString() : codigo.mid(1, codigo.size() - 2);
            // The outer pair goes first: '''' becomes '' and then one quote, whereas undoubling
            // first would leave an empty code.
            codigo.replace("''", "'");
        }
        codigos.append(codigo);
    }
    return codigos;
}

QString JuntarCodigos(const QStringList& Codigos) {
    QStringList cotados;
    for (QString codigo : Codigos)
        cotados.append('\'' + codigo.replace('\'', "''") + '\'');
    return cotados.join(", ");
}

QString MarcadoresCodigos(const QString& Nome, qsizetype Quantos) {
    if (Quantos == 0)
        return "null";
    QStringList marcadores;
    for (qsizetype i = 0; i < Quantos; ++i)
        marcadores.append(QStringLiteral(":%1%2").arg(Nome).arg(i));
    return marcadores.join(", ");
}

void VincularCodigos(TQuery& Query, const QString& Nome, const QStringList& Codigos) {
    for (qsizetype i = 0; i < Codigos.size(); ++i)
        Query.ParamByName(QStringLiteral("%1%2").arg(Nome).arg(i), Codigos[i]);
}
