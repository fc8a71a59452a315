#pragma once
// Sends HTTP requests and waits for their answers: GET with a query, urlencoded and multipart POST,
// connection and response time-outs, an HTTP proxy with user and password, progress reports and
// cancel, answers read as they arrive under a size ceiling or streamed to a file, safe redirects.
// A client belongs to the thread that uses it (the UI thread or a worker); each exchange runs a local
// event loop on that thread, which keeps its own open connections for the next exchanges.

#include "platform/net/UrlEncoding.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class THTTPCancel;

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
    // Where the body of a successful (2xx) answer is written as it arrives, instead of
    // THTTPResponse::Body; not owned. Bodies of other answers stay in THTTPResponse::Body.
    QIODevice* ContentStream = nullptr;
    // The largest body accepted, in bytes; 0 takes TNetHTTPClient::DefaultMaxContentLength for a body
    // kept in memory and no limit for one written to ContentStream.
    qint64 MaxContentLength = 0;
    // The longest the whole answer may take, in milliseconds from the moment the request goes out on its
    // connection, however steadily its bytes keep coming; 0 or less: only the client's response
    // time-out (the longest silence) applies. Each redirect's exchange has its own.
    int AnswerDeadline = 0;
};

struct THTTPResponse {
    int StatusCode = 0;
    QString StatusText;
    THTTPHeaders Headers;
    QByteArray Body; // empty when the request wrote it to its ContentStream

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
    // The server's name without "http://" or a trailing "/".
    QString Host() const;
    // "host:port", as messages name the proxy.
    QString Address() const;
    bool operator==(const TProxySettings&) const = default;
};

// Reports the body's bytes read so far, each time more arrive; setting abort stops the exchange at once
// with an Aborted failure. contentLength is -1 when the server did not announce it. Runs on the thread
// of the exchange; an exception it raises ends the exchange and reaches the caller.
using TReceiveDataEvent = std::function<void(qint64 contentLength, qint64 readCount, bool& abort)>;
// Reports the request body's bytes handed to the network so far, each time more leave; the same rules as
// the receive event.
using TSendDataEvent = std::function<void(qint64 contentLength, qint64 sentCount, bool& abort)>;

class TNetHTTPClient final {
public:
    static constexpr int DefaultTimeout = 60000;
    // Answers kept in memory are JSON documents of a few MB; this leaves room for the largest catalogue.
    static constexpr qint64 DefaultMaxContentLength = qint64(256) << 20;
    // Redirects followed before an answer counts as a failure.
    static constexpr int MaxRedirects = 10;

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
    TSendDataEvent OnSendData;
    // When set, its Cancel from any thread ends the exchange running and every later one at once, with
    // an Aborted failure: how another thread stops a worker whose server does not answer.
    std::shared_ptr<THTTPCancel> Cancel;

    // Sends the request, follows redirects and returns the 2xx answer. Raises ENetHTTPException with a
    // Portuguese message on a time-out, a refused or dropped connection, a proxy failure, an answer that
    // is not well-formed or is over the size ceiling, a cancel, a redirect it does not follow, and any
    // final status other than 2xx. A GET follows a redirect to another server without its Authorization
    // and Cookie headers; any other method redirected to another server fails rather than send its
    // body there; only http and https addresses are followed, and never from https to http.
    THTTPResponse Execute(const THTTPRequest& request);

private:
    int FConnectionTimeout = DefaultTimeout;
    int FResponseTimeout = DefaultTimeout;
    TProxySettings FProxy;
};
