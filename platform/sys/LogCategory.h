#pragma once
// The logging category of platform/ ("sarvelinko.platform"), and the message of a caught exception for a
// log line: every folder warns of each failure that is caught and not shown, so that it leaves a trace.
// Any thread.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

// Inside a catch block: the message of the exception being handled (the system's Exception's message,
// another standard exception's text, or "exceção desconhecida").
QString CurrentExceptionMessage();
