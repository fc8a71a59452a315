/*
 * Carries a request through to its final 2xx answer or an exception. Execute builds the address
 * and the first exchange, then loops: RunHTTPExchange does the transfer, and Redirected derives
 * each following exchange from the one before it, so a header or body dropped on one hop stays
 * dropped on later ones. The settings are filled once, before the loop, and serve every hop.
 * Failures judged by status leave through RaiseStatus.
 */
#include "platform/net/NetHTTPClient.h"

#include "platform/net/HTTPExchange.h"
#include "platform/net/HTTPRequestBody.h"
#include "platform/net/NetHTTPException.h"

namespace {

bool IsHttpScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == "http" || scheme == "https";
}

QString ServerName(const QUrl& url) {
    return QStringLiteral("%1:%2")
        .arg(url.host())
        .arg(url.port(url.scheme().toLower() == "https" ? 443 : 80));
}

QUrl BuildUrl(const THTTPRequest& request) {
    QUrl url(request.URL.trimmed(), QUrl::StrictMode);
    // The message leaves out the query and the user info, which may carry credentials.
    if (!url.isValid() || url.host().isEmpty() || !IsHttpScheme(url))
        throw ENetHTTPException(TNetHTTPError::Other,
                                QStringLiteral("Endereço inválido para requisição HTTP: \"%1\".")
                                    .arg(url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
    if (!request.Query.isEmpty()) {
        // Joined in encoded form, so an escaped "%26" in the address does not turn into a
        // separator. "a=1" with a field b of value 2 gives "a=1&b=2".
        QString query = url.query(QUrl::FullyEncoded);
        if (!query.isEmpty())
            query += '&';
        url.setQuery(query + UrlEncoding::EncodeFields(request.Query), QUrl::StrictMode);
    }
    return url;
}

THTTPExchangeRequest FirstExchange(const THTTPRequest& request, const QUrl& url) {
    const THTTPRequestBody body = EncodeRequestBody(request);
    // Upper case matters later: Redirected compares the method with "GET", "HEAD" and "POST"
    // exactly.
    THTTPExchangeRequest exchange{url, request.Method.toUpper(), request.Headers, body.Data};
    // A Content-Type already among the caller's headers wins over the one from the body.
    if (!body.ContentType.isEmpty() && HeaderValue(exchange.Headers, "Content-Type").isEmpty())
        exchange.Headers.append({"Content-Type", body.ContentType});
    return exchange;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && ServerName(a) == ServerName(b);
}

void RemoveHeaders(THTTPHeaders& headers, std::initializer_list<const char*> names) {
    headers.removeIf([&](const auto& header) {
        for (const char* name : names)
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    });
}

// The status and body travel with the exception, so the caller can still read what the server
// answered.
[[noreturn]] void RaiseStatus(const THTTPResponse& response, const QString& message) {
    throw ENetHTTPException(TNetHTTPError::HttpStatus, message, response.StatusCode, response.Body);
}

// The exchange a redirect leads to, or a failure when following it would be unsafe.
THTTPExchangeRequest Redirected(const THTTPExchangeRequest& from, const THTTPResponse& response) {
    const QString server = ServerName(from.URL);
    const QUrl target =
        from.URL.resolved(QUrl(QString::fromUtf8(response.Header("Location")), QUrl::StrictMode));
    const bool downgrade = from.URL.scheme().toLower() == "https" && target.scheme().toLower() == "http";
    if (!target.isValid() || target.host().isEmpty() || !IsHttpScheme(target) || downgrade)
        RaiseStatus(response,
                    QStringLiteral("O servidor %1 redirecionou a requisição para um endereço não permitido "
                                   "(HTTP %2).")
                        .arg(server)
                        .arg(response.StatusCode));
    THTTPExchangeRequest next = from;
    next.URL = target;
    next.URL.setFragment({});
    // Tests the method before any change to GET below, so a POST answered with 303 towards another
    // origin fails as well. A move from http to https on the same host counts as another origin.
    if (!SameOrigin(from.URL, target)) {
        // Credentials and data meant for one server never go to another.
        if (from.Method != "GET" && from.Method != "HEAD")
            RaiseStatus(
                response,
                QStringLiteral("O servidor %1 redirecionou a requisição para outro servidor (HTTP %2); "
                               "os dados não foram reenviados.")
                    .arg(server)
                    .arg(response.StatusCode));
        RemoveHeaders(next.Headers, {"Authorization", "Cookie"});
    }
    // A 303 turns every method but HEAD into GET; 301 and 302 do so only for POST, so a PUT stays
    // a PUT. With 307 and 308 the method and body are sent again unchanged.
    const bool becomesGet =
        (response.StatusCode == 303 && from.Method != "HEAD") ||
        ((response.StatusCode == 301 || response.StatusCode == 302) && from.Method == "POST");
    if (becomesGet) {
        next.Method = "GET";
        next.Body.clear();
        // It described the body just dropped.
        RemoveHeaders(next.Headers, {"Content-Type"});
    }
    return next;
}

} // namespace

QString TProxySettings::Host() const {
    QString host = Server.trimmed();
    if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        host = host.mid(7);
    while (host.endsWith('/'))
        host.chop(1);
    return host;
}

QString TProxySettings::Address() const {
    return QStringLiteral("%1:%2").arg(Host()).arg(Port);
}

QByteArray HeaderValue(const THTTPHeaders& headers, const QByteArray& name) {
    // The first match wins when a header is repeated.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

THTTPResponse TNetHTTPClient::Execute(const THTTPRequest& request) {
    THTTPExchangeRequest exchange = FirstExchange(request, BuildUrl(request));
    THTTPExchangeSettings settings;
    settings.ConnectionTimeout = FConnectionTimeout;
    settings.ResponseTimeout = FResponseTimeout;
    settings.AnswerDeadline = request.AnswerDeadline;
    settings.Proxy = FProxy;
    settings.OnReceiveData = OnReceiveData;
    settings.OnSendData = OnSendData;
    // Only a plain pointer is passed on; the client's shared_ptr keeps the object alive, so Cancel
    // must not be replaced while Execute runs.
    settings.Cancel = Cancel.get();
    settings.ContentStream = request.ContentStream;
    settings.MaxMemoryLength =
        request.MaxContentLength > 0 ? request.MaxContentLength : DefaultMaxContentLength;
    settings.MaxStreamLength = request.MaxContentLength;

    for (int redirects = 0;; ++redirects) {
        THTTPResponse response = RunHTTPExchange(exchange, settings);
        const QString server = ServerName(exchange.URL);
        // A redirect status without a Location is not followed and fails below like any other
        // status outside 2xx.
        if (IsRedirect(response.StatusCode) && !response.Header("Location").isEmpty()) {
            // Tested before following, so ten redirects are followed and the eleventh raises,
            // after eleven exchanges.
            if (redirects == MaxRedirects)
                RaiseStatus(response,
                            QStringLiteral("O servidor %1 redirecionou a requisição vezes demais (HTTP %2).")
                                .arg(server)
                                .arg(response.StatusCode));
            exchange = Redirected(exchange, response);
            continue;
        }
        if (response.StatusCode / 100 != 2) {
            // The three values go in with one arg call, so a "%1" inside the server's status text
            // is not taken for a placeholder.
            QString message = QStringLiteral("O servidor %1 respondeu com o erro HTTP %2 (%3)")
                                  .arg(server, QString::number(response.StatusCode), response.StatusText);
            // The proxy is named because the status may have come from it rather than from the
            // server.
            if (FProxy.IsSet())
                message += QStringLiteral(" através do proxy ") + FProxy.Address();
            RaiseStatus(response, message + '.');
        }
        return response;
    }
}
