#pragma once
// A failed HTTP exchange: what went wrong, with the server's status code and answer when it sent one.
// Any thread may raise and catch it.

#include "platform/sys/Exception.h"

enum class TNetHTTPError {
    ConnectionTimeout,   // no connection (to the server or the proxy) within the connection time-out
    ResponseTimeout,     // connected, but the answer stopped coming for the response time-out
    ConnectionRefused,   // nothing listens at the address
    ConnectionDropped,   // the peer closed the connection before the whole answer arrived
    HostNotFound,        // the name does not resolve
    ProxyFailure,        // the proxy could not be reached, or answered itself that it could not go on
    ProxyAuthentication, // the proxy refused the user and password
    Certificate,         // the server's certificate was refused (self-signed, expired, another name...)
    HttpStatus,          // the server's final answer is not 2xx (a redirect not followed included)
    InvalidResponse,     // the answer is not well-formed HTTP or was cut short
    TooLarge,            // the answer is larger than the request allows
    Aborted,             // the progress callback asked to stop, or another thread cancelled
    Other,
};

class ENetHTTPException final : public Exception {
public:
    ENetHTTPException(TNetHTTPError kind, const QString& message, int statusCode = 0,
                      const QByteArray& body = {});

    TNetHTTPError Kind() const { return FKind; }
    // The HTTP status of an HttpStatus failure, or of an error a proxy answered itself; 0 for the others.
    int StatusCode() const { return FStatusCode; }
    // The answer that came with that status.
    const QByteArray& Body() const { return FBody; }

private:
    TNetHTTPError FKind;
    int FStatusCode;
    QByteArray FBody;
};
