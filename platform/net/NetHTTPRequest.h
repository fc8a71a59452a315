#pragma once
// A request component bound to a client: builds GET, form POST and multipart exchanges and sends them
// through the client, which holds the time-outs, the proxy and the progress callback.
// Used on the thread that owns its client.

#include "platform/net/NetHTTPClient.h"

class TNetHTTPRequest {
public:
    explicit TNetHTTPRequest(TNetHTTPClient* client = nullptr) : FClient(client) {}
    virtual ~TNetHTTPRequest() = default;

    // The client this request sends through; not owned. A request without a client cannot send.
    TNetHTTPClient* Client() const { return FClient; }
    void SetClient(TNetHTTPClient* client) { FClient = client; }

    // Each raises ENetHTTPException as TNetHTTPClient::Execute does, and Exception without a client.
    THTTPResponse Get(const QString& url, const UrlEncoding::TFields& query = {});
    // Writes the body of the 2xx answer to content as it arrives, so a download never sits in memory.
    THTTPResponse Get(const QString& url, const UrlEncoding::TFields& query, QIODevice& content);
    THTTPResponse Post(const QString& url, const UrlEncoding::TFields& form);
    THTTPResponse Post(const QString& url, const UrlEncoding::TFields& form, const QList<THTTPFile>& files);
    THTTPResponse Execute(const THTTPRequest& request);

private:
    TNetHTTPClient* FClient;
};
