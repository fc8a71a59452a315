/*
 * Settles which gateway address is in use and reads the company key out of it. Both
 * getGatewayUtilizar and Chave go through CheckLocal, which copies FFabricaGateway on each call,
 * so a changed gateway takes effect at once and a value set directly in FGatewayUtilizar is
 * overwritten.
 */
#include "data/uDMSincroniaConfig.h"

namespace {

const char* const DefaultCentralUrl = "http://central.zundor.com.br/services/index.php/";
const QString KeyMarker = "chaveconfig/";

} // namespace

bool TConfig::CheckLocal() {
    FGatewayUtilizar = FFabricaGateway;
    return false;
}

QString TConfig::getGatewayUtilizar() {
    CheckLocal();
    return FGatewayUtilizar;
}

QString TConfig::Chave() {
    const QString address = getGatewayUtilizar();
    const qsizetype marker = address.indexOf(KeyMarker, 0, Qt::CaseInsensitive);
    if (marker < 0)
        return {};
    // For an address containing "ChaveConfig/Abc/x" the key runs from "A" up to the slash, giving
    // "Abc".
    const qsizetype start = marker + KeyMarker.size();
    const qsizetype end = address.indexOf('/', start);
    if (end < 0)
        return {};
    return address.mid(start, end - start);
}

QString CentralServiceBaseUrl() {
    QString url = qEnvironmentVariable("SARVELINKO_CENTRAL_URL");
    if (url.isEmpty())
        url = DefaultCentralUrl;
    if (!url.endsWith('/'))
        url += '/';
    return url;
}
