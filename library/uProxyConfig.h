#pragma once
// The one process-wide HTTP proxy setting, filled by the log-in screen and the host window and handed to
// the HTTP clients before their exchanges. Written and read on the user-interface thread only.

#include <QString>

class TNetHTTPRequest;

struct TProxyConfig {
    bool BasicAuthentication = false; // the proxy expects a user and password
    int ProxyPort = 0;
    QString ProxyPassword; // held in memory only; never logged or shown
    QString ProxyUsername;
    QString ProxyServer; // host name or address, without a scheme
    bool Active = false;
};

extern TProxyConfig ProxyConfig;

// Gives the request's client the proxy of ProxyConfig, with its user and password, when it is active,
// and no proxy when it is not, so that switching the proxy off takes effect. Nothing without a client.
void ApplyProxyConfig(TNetHTTPRequest& request);
