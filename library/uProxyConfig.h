#pragma once
// The one process-wide HTTP proxy setting, filled by the log-in screen and the host window and handed to
// the HTTP clients before their exchanges. Written and read on the user-interface thread only.

#include <QString>

#include "platform/net/NetHTTPClient.h"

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

// The proxy a client takes from ProxyConfig now, with its user and password; none when it is off. A task
// on another thread gets its copy on the user-interface thread when it starts.
TProxySettings ProxyAtual();

// Gives the request's client the proxy of ProxyConfig, with its user and password, when it is active,
// and no proxy when it is not, so that switching the proxy off takes effect. Nothing without a client.
void ApplyProxyConfig(TNetHTTPRequest& request);
