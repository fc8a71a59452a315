/*
 * Turns the process-wide proxy setting into the client's own settings type and installs it on a
 * request's client.
 */
#include "library/uProxyConfig.h"

#include "platform/net/NetHTTPRequest.h"
#include "platform/sys/SoftAssert.h"
#include "platform/sys/UiThread.h"

TProxyConfig ProxyConfig;

TProxySettings ProxyAtual() {
    SOFT_ASSERT(UiThread::IsUiThread(),
                QStringLiteral("a configuração do proxy foi lida fora da thread da tela"));
    if (!ProxyConfig.Active)
        return {};
    return {"http://" + ProxyConfig.ProxyServer, ProxyConfig.ProxyPort, ProxyConfig.ProxyUsername,
            ProxyConfig.ProxyPassword};
}

void ApplyProxyConfig(TNetHTTPRequest& request) {
    // Set even when the proxy is off: the default settings then replace any proxy the client had
    // before.
    if (TNetHTTPClient* client = request.Client())
        client->SetProxy(ProxyAtual());
}
