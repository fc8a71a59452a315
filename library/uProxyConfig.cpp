#include "library/uProxyConfig.h"

#include "platform/net/NetHTTPRequest.h"

TProxyConfig ProxyConfig;

void ApplyProxyConfig(TNetHTTPRequest& request) {
    TNetHTTPClient* client = request.Client();
    if (client == nullptr)
        return;
    if (!ProxyConfig.Active) {
        client->SetProxy({});
        return;
    }
    client->SetProxy({"http://" + ProxyConfig.ProxyServer, ProxyConfig.ProxyPort, ProxyConfig.ProxyUsername,
                      ProxyConfig.ProxyPassword});
}
