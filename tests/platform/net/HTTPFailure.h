#pragma once
// Helpers of the HTTP tests: the failure an exchange raised, and a port where nothing listens.

#include "platform/net/NetHTTPException.h"

#include <QTcpServer>
#include <gtest/gtest.h>

// Runs the call, expecting it to fail; returns the failure.
template <typename Call> ENetHTTPException FailureOf(Call call) {
    try {
        call();
    } catch (const ENetHTTPException& e) {
        return e;
    }
    ADD_FAILURE() << "the exchange did not fail";
    return ENetHTTPException(TNetHTTPError::Other, {});
}

inline quint16 PortWhereNothingListens() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
