#pragma once
// The request component of the data modules and HTTP workers: the platform request plus one call that
// changes both time-outs of its client, for a quick probe or a long download.
// Used on the thread that owns its client.

#include "platform/net/NetHTTPRequest.h"

class TQKNetHTTPRequest final : public TNetHTTPRequest {
public:
    using TNetHTTPRequest::TNetHTTPRequest;

    // Sets the client's connection and response time-outs, in milliseconds; the next exchange uses them.
    // Without a client nothing changes. A client shared by two requests keeps the values of the last call.
    void UpdateTimeOut(int ConnectionTimeout, int ResponseTimeout);
};
