#pragma once
// One request as a simulated server received it, with its form fields and uploaded files taken apart,
// so that tests can check what the client sent. A plain value: any thread.

#include "platform/net/NetHTTPClient.h"

class QHttpServerRequest;

struct TReceivedRequest {
    QByteArray Method;
    // The decoded path, with its leading "/".
    QString Path;
    UrlEncoding::TFields Query;
    // Fields of an urlencoded or multipart body.
    UrlEncoding::TFields Form;
    QList<THTTPFile> Files;
    THTTPHeaders Headers;
    QByteArray Body;

    QByteArray Header(const QByteArray& name) const { return HeaderValue(Headers, name); }
    // The first query parameter or form field of that name; empty when absent.
    QString QueryValue(const QString& name) const;
    QString FormValue(const QString& name) const;

    static TReceivedRequest From(const QHttpServerRequest& request);
};
