/*
 * Turns each shortcut call into a THTTPRequest and sends it through Execute, the single place that
 * checks for a client before handing the request on.
 */
#include "platform/net/NetHTTPRequest.h"

#include "platform/sys/Exception.h"

THTTPResponse TNetHTTPRequest::Get(const QString& url, const UrlEncoding::TFields& query) {
    THTTPRequest request;
    request.URL = url;
    request.Query = query;
    return Execute(request);
}

THTTPResponse TNetHTTPRequest::Get(const QString& url, const UrlEncoding::TFields& query,
                                   QIODevice& content) {
    // The method is not set here, so the request goes out with THTTPRequest's default.
    THTTPRequest request;
    request.URL = url;
    request.Query = query;
    // The request holds only the address, so content must stay alive until Execute returns.
    request.ContentStream = &content;
    return Execute(request);
}

THTTPResponse TNetHTTPRequest::Post(const QString& url, const UrlEncoding::TFields& form) {
    return Post(url, form, {});
}

THTTPResponse TNetHTTPRequest::Post(const QString& url, const UrlEncoding::TFields& form,
                                    const QList<THTTPFile>& files) {
    THTTPRequest request;
    request.Method = "POST";
    request.URL = url;
    request.Form = form;
    request.Files = files;
    return Execute(request);
}

THTTPResponse TNetHTTPRequest::Execute(const THTTPRequest& request) {
    // Checked at sending, since the client may be set after construction.
    if (FClient == nullptr)
        throw Exception(QStringLiteral("A requisição HTTP não tem um cliente associado."));
    return FClient->Execute(request);
}
