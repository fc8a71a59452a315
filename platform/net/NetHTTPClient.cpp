#include "platform/net/NetHTTPClient.h"

#include "platform/net/NetHTTPException.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThreadStorage>
#include <QTimer>
#include <exception>
#include <memory>

namespace {

// One manager for each thread, deleted when the thread ends (the UI thread's with the application).
QNetworkAccessManager& ThreadManager() {
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData()) {
        // Qt answers an HTTP proxy's challenge with the user and password of the QNetworkProxy itself.
        managers.setLocalData(new QNetworkAccessManager);
    }
    return *managers.localData();
}

QNetworkProxy ToNetworkProxy(const TProxySettings& settings) {
    if (!settings.IsSet())
        return QNetworkProxy::NoProxy;
    QString host = settings.Server.trimmed();
    if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        host = host.mid(7);
    while (host.endsWith('/'))
        host.chop(1);
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(settings.Port), settings.UserName,
                         settings.Password);
}

QString HostAndPort(const QString& host, int port) {
    return port > 0 ? QStringLiteral("%1:%2").arg(host).arg(port) : host;
}

QUrl BuildUrl(const THTTPRequest& request) {
    QUrl url(request.URL.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        throw ENetHTTPException(TNetHTTPError::Other,
                                QStringLiteral("Endereço inválido para requisição HTTP: \"%1\".")
                                    .arg(url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
    if (!request.Query.isEmpty()) {
        QString query = url.query(QUrl::FullyEncoded);
        if (!query.isEmpty())
            query += '&';
        url.setQuery(query + UrlEncoding::EncodeFields(request.Query), QUrl::StrictMode);
    }
    return url;
}

QByteArray QuotedFormName(const QString& name) {
    // Quotes and line breaks would end the header value early.
    QByteArray utf8 = name.toUtf8();
    utf8.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + utf8 + '"';
}

std::unique_ptr<QHttpMultiPart> BuildMultipart(const THTTPRequest& request) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : request.Form) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + QuotedFormName(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    for (const THTTPFile& file : request.Files) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + QuotedFormName(file.FieldName) +
                                                     "; filename=" + QuotedFormName(file.FileName));
        part.setRawHeader("Content-Type", file.ContentType);
        part.setBody(file.Data);
        multipart->append(part);
    }
    return multipart;
}

QNetworkReply* Send(QNetworkAccessManager& manager, QNetworkRequest& networkRequest,
                    const THTTPRequest& request) {
    for (const auto& [name, value] : request.Headers)
        networkRequest.setRawHeader(name, value);
    if (!request.Files.isEmpty()) {
        auto multipart = BuildMultipart(request);
        QNetworkReply* reply = manager.sendCustomRequest(networkRequest, request.Method, multipart.get());
        multipart.release()->setParent(reply);
        return reply;
    }
    QByteArray body = request.Body;
    if (!request.Form.isEmpty()) {
        body = UrlEncoding::EncodeFields(request.Form).toLatin1();
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    } else if (!request.ContentType.isEmpty()) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.ContentType);
    }
    if (body.isEmpty() && request.Method == "GET")
        return manager.get(networkRequest);
    return manager.sendCustomRequest(networkRequest, request.Method, body);
}

enum class TStop { None, ConnectionTimeout, ResponseTimeout, Aborted };

struct TFailureText {
    QNetworkReply::NetworkError Error;
    TNetHTTPError Kind;
    bool AboutProxy; // %1 names the proxy rather than the server
    const char* Text;
};

// Qt's errors before any answer, as the user reads them.
constexpr TFailureText FailureTexts[] = {
    {QNetworkReply::ConnectionRefusedError, TNetHTTPError::ConnectionRefused, false,
     "Não foi possível conectar com %1: conexão recusada."},
    {QNetworkReply::RemoteHostClosedError, TNetHTTPError::ConnectionDropped, false,
     "A conexão com %1 foi encerrada antes de a resposta chegar por completo."},
    {QNetworkReply::HostNotFoundError, TNetHTTPError::HostNotFound, false, "Servidor %1 não encontrado."},
    {QNetworkReply::TimeoutError, TNetHTTPError::ResponseTimeout, false,
     "Tempo esgotado aguardando a resposta de %1."},
    {QNetworkReply::ProxyAuthenticationRequiredError, TNetHTTPError::ProxyAuthentication, true,
     "O proxy %1 recusou o usuário e a senha."},
    {QNetworkReply::ProxyConnectionRefusedError, TNetHTTPError::ProxyFailure, true,
     "Não foi possível conectar com o proxy %1: conexão recusada."},
    {QNetworkReply::ProxyConnectionClosedError, TNetHTTPError::ProxyFailure, true,
     "O proxy %1 encerrou a conexão."},
    {QNetworkReply::ProxyNotFoundError, TNetHTTPError::ProxyFailure, true, "Proxy %1 não encontrado."},
    {QNetworkReply::ProxyTimeoutError, TNetHTTPError::ProxyFailure, true,
     "Tempo esgotado aguardando o proxy %1."},
};

[[noreturn]] void RaiseTransportFailure(QNetworkReply::NetworkError error, const QString& server,
                                        const QString& proxy, const QString& detail) {
    for (const TFailureText& failure : FailureTexts)
        if (failure.Error == error)
            throw ENetHTTPException(failure.Kind,
                                    QString::fromUtf8(failure.Text).arg(failure.AboutProxy ? proxy : server));
    throw ENetHTTPException(TNetHTTPError::Other,
                            QStringLiteral("Falha na comunicação com %1: %2").arg(server, detail));
}

bool IsTransportFailure(QNetworkReply::NetworkError error) {
    // Qt numbers connection and proxy failures below 200; above are answers the server gave.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

} // namespace

QByteArray HeaderValue(const THTTPHeaders& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

THTTPResponse TNetHTTPClient::Execute(const THTTPRequest& request) {
    const QUrl url = BuildUrl(request);
    const QString server = HostAndPort(url.host(), url.port());
    const QNetworkProxy proxy = ToNetworkProxy(FProxy);
    const QString proxyName = HostAndPort(proxy.hostName(), proxy.port());

    QNetworkAccessManager& manager = ThreadManager();
    manager.setProxy(proxy);
    QNetworkRequest networkRequest(url);
    // The time-outs below are ours; Qt's own transfer time-out would cut long downloads.
    networkRequest.setTransferTimeout(0);
    std::unique_ptr<QNetworkReply> reply(Send(manager, networkRequest, request));

    TStop stop = TStop::None;
    bool connected = false;
    std::exception_ptr callbackFailure;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    const auto arm = [&timer](int milliseconds) {
        if (milliseconds > 0)
            timer.start(milliseconds);
        else
            timer.stop();
    };
    // Any sign of the exchange going on ends the connection wait and restarts the response wait.
    const auto activity = [&] {
        connected = true;
        if (stop == TStop::None)
            arm(FResponseTimeout);
    };
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&] {
        stop = connected ? TStop::ResponseTimeout : TStop::ConnectionTimeout;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(), activity);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), activity);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(), [&](qint64 sent, qint64) {
        if (sent > 0)
            activity();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&](qint64 read, qint64 total) {
                         activity();
                         if (!OnReceiveData || stop != TStop::None)
                             return;
                         bool abort = false;
                         try {
                             OnReceiveData(total, read, abort);
                         } catch (...) {
                             callbackFailure = std::current_exception();
                             abort = true;
                         }
                         if (abort) {
                             stop = TStop::Aborted;
                             reply->abort();
                         }
                     });

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    arm(FConnectionTimeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    if (callbackFailure)
        std::rethrow_exception(callbackFailure);
    const QString where = proxy.type() == QNetworkProxy::HttpProxy && !connected
                              ? QStringLiteral("o proxy %1").arg(proxyName)
                              : server;
    switch (stop) {
    case TStop::ConnectionTimeout:
        throw ENetHTTPException(TNetHTTPError::ConnectionTimeout,
                                QStringLiteral("Tempo esgotado ao conectar com %1.").arg(where));
    case TStop::ResponseTimeout:
        throw ENetHTTPException(TNetHTTPError::ResponseTimeout,
                                QStringLiteral("Tempo esgotado aguardando a resposta de %1.").arg(server));
    case TStop::Aborted:
        throw ENetHTTPException(TNetHTTPError::Aborted, QStringLiteral("Transferência cancelada."));
    case TStop::None:
        break;
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (IsTransportFailure(reply->error()) || !status.isValid())
        RaiseTransportFailure(reply->error(), server, proxyName, reply->errorString());

    THTTPResponse response;
    response.StatusCode = status.toInt();
    response.StatusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.Headers = reply->rawHeaderPairs();
    response.Body = reply->readAll();
    if (response.StatusCode >= 400)
        throw ENetHTTPException(TNetHTTPError::HttpStatus,
                                QStringLiteral("O servidor %1 respondeu com o erro HTTP %2 (%3).")
                                    .arg(server)
                                    .arg(response.StatusCode)
                                    .arg(response.StatusText),
                                response.StatusCode, response.Body);
    return response;
}
