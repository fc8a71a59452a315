/*
 * Carries a failed exchange's kind, status and body beside the message that Exception keeps.
 */
#include "platform/net/NetHTTPException.h"

ENetHTTPException::ENetHTTPException(TNetHTTPError kind, const QString& message, int statusCode,
                                     const QByteArray& body)
    : Exception(message), FKind(kind), FStatusCode(statusCode), FBody(body) {}
