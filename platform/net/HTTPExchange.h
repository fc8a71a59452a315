#pragma once
// One HTTP/1.1 exchange: takes a connection from the thread's pool or opens one (directly, through an
// HTTP proxy, or tunnelled through it for https), sends the request and reads the answer as it arrives,
// into memory or a stream, under the time-outs, a size ceiling, progress reports and cancel.
// Redirects are the caller's. Runs on the calling thread, whose events it processes while it waits.

#include "platform/net/NetHTTPClient.h"

#include <QUrl>

class QIODevice;
class THTTPCancel;

struct THTTPExchangeRequest {
    QUrl URL; // http or https, with a host
    QByteArray Method;
    THTTPHeaders Headers; // the caller's own, Content-Type included
    QByteArray Body;
};

struct THTTPExchangeSettings {
    int ConnectionTimeout = 0; // 0 or less: no limit
    int ResponseTimeout = 0; // the longest silence
    int AnswerDeadline = 0;  // the whole answer, from the request's sending; 0 or less: none
    TProxySettings Proxy;
    TReceiveDataEvent OnReceiveData;
    TSendDataEvent OnSendData;
    // Where the body of a 2xx answer goes; null keeps every body in the answer.
    QIODevice* ContentStream = nullptr;
    // Largest body kept in memory and largest body written to ContentStream; 0 or less: no limit.
    qint64 MaxMemoryLength = 0;
    qint64 MaxStreamLength = 0;
    // Another thread's way to end the exchange at once; null: none.
    THTTPCancel* Cancel = nullptr;
};

// The answer, whatever its status. Raises ENetHTTPException on a transport, proxy or format failure,
// a time-out, a body over its ceiling, or a cancel.
THTTPResponse RunHTTPExchange(const THTTPExchangeRequest& request, const THTTPExchangeSettings& settings);
