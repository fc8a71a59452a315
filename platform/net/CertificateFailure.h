#pragma once
// Says in Portuguese why a server's certificate was refused, from the errors of a failed secure handshake.
// Any thread.

#include <QList>
#include <QSslError>
#include <QString>

// The reasons, joined by "; " ("certificado expirado; o certificado não é de <host>"); empty when none of
// the errors is about the certificate. host is the name the certificate had to carry.
QString CertificateReasons(const QList<QSslError>& errors, const QString& host);
