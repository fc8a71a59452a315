#pragma once
// Sends HTTP requests and waits for their answers: GET with a query, urlencoded and multipart POST,
// connection and response time-outs, an HTTP proxy with user and password, progress reports.
// A client belongs to the thread that uses it (the UI thread or a worker); each exchange runs a local
// event loop on that thread, which gets its own network access manager.

#include "platform/net/UrlEncoding.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// A file sent in a multipart/form-data body.
struct THTTPFile {
    QString FieldName;
    QString FileName;
    QByteArray Data;
    QByteArray ContentType = "application/octet-stream";
};

using THTTPHeaders = QList<QPair<QByteArray, QByteArray>>;

// A header's value, looked up without regard to case; empty when absent.
QByteArray HeaderValue(const THTTPHeaders& headers, const QByteArray& name);

struct THTTPRequest {
    QByteArray Method = "GET";
    // The address; may carry a query of its own, to which Query is appended.
    QString URL;
    UrlEncoding::TFields Query;
    // Form fields: an application/x-www-form-urlencoded body, or multipart fields when Files is not empty.
    UrlEncoding::TFields Form;
    QList<THTTPFile> Files;
    // A body of its own, sent when there are neither form fields nor files.
    QByteArray Body;
    QByteArray ContentType;
    THTTPHeaders Headers;
};

struct THTTPResponse {
    int StatusCode = 0;
    QString StatusText;
    THTTPHeaders Headers;
    QByteArray Body;

    QByteArray Header(const QByteArray& name) const { return HeaderValue(Headers, name); }
    // The body read as UTF-8 text.
    QString ContentAsString() const { return QString::fromUtf8(Body); }
};

// An HTTP proxy; an empty Server means none. The server may be written with or without "http://".
struct TProxySettings {
    QString Server;
    int Port = 0;
    QString UserName;
    QString Password;

    bool IsSet() const { return !Server.isEmpty(); }
    bool operator==(const TProxySettings&) const = default;
};

// Reports the bytes read so far; setting abort stops the exchange with an Aborted failure.
// contentLength is -1 when the server did not announce it.
using TReceiveDataEvent = std::function<void(qint64 contentLength, qint64 readCount, bool& abort)>;

class TNetHTTPClient final {
public:
    static constexpr int DefaultTimeout = 60000;

    // Milliseconds to wait for the connection (to the server, or to the proxy when one is set);
    // 0 or less waits without limit.
    int ConnectionTimeout() const { return FConnectionTimeout; }
    void SetConnectionTimeout(int milliseconds) { FConnectionTimeout = milliseconds; }
    // Milliseconds the answer may stall once connected (the longest silence, not the whole transfer);
    // 0 or less waits without limit.
    int ResponseTimeout() const { return FResponseTimeout; }
    void SetResponseTimeout(int milliseconds) { FResponseTimeout = milliseconds; }

    const TProxySettings& Proxy() const { return FProxy; }
    void SetProxy(const TProxySettings& proxy) { FProxy = proxy; }

    TReceiveDataEvent OnReceiveData;

    // Sends the request and returns the answer. Raises ENetHTTPException with a Portuguese message on a
    // time-out, a refused or dropped connection, a proxy failure, or an answer with a status of 400 or more.
    THTTPResponse Execute(const THTTPRequest& request);

private:
    int FConnectionTimeout = DefaultTimeout;
    int FResponseTimeout = DefaultTimeout;
    TProxySettings FProxy;
};
