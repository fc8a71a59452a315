#include "library/uProxyConfig.h"

#include "platform/net/NetHTTPRequest.h"

TProxyConfig ProxyConfig;

TProxySettings ProxyAtual() {
    if (!ProxyConfig.Active)
        return {};
    return {"http://" + ProxyConfig.ProxyServer, ProxyConfig.ProxyPort, ProxyConfig.ProxyUsername,
            ProxyConfig.ProxyPassword};
}

void ApplyProxyConfig(TNetHTTPRequest& request) {
    if (TNetHTTPClient* client = request.Client())
        client->SetProxy(ProxyAtual());
}
