/*
 * Reads the posted JSON array and builds one id object for each entry, in order; a missing or
 * malformed field gives an empty array.
 */
#include "tools/simulated_servers/SimulatedAcessos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TRouteAnswer AcessosRecebidos(const TReceivedRequest& request) {
    const QJsonArray acessos = QJsonDocument::fromJson(request.FormValue("acessos").toUtf8()).array();
    QJsonArray recebidos;
    for (const QJsonValue& acesso : acessos)
        recebidos.append(QJsonObject{{"id", acesso.toObject().value("ID").toString()}});
    return TRouteAnswer{200, QJsonDocument(recebidos).toJson(QJsonDocument::Compact)};
}
