/*
 * Forwards a pair of time-outs to whatever client the request holds at that moment.
 */
#include "library/util/NetHTTPRequest.h"

void TQKNetHTTPRequest::UpdateTimeOut(int ConnectionTimeout, int ResponseTimeout) {
    TNetHTTPClient* client = Client();
    if (client == nullptr)
        return;
    client->SetConnectionTimeout(ConnectionTimeout);
    client->SetResponseTimeout(ResponseTimeout);
}
