#pragma once
// Certificates made by the test itself with OpenSSL: authorities, and server certificates for a name,
// with the validity and the issuer each case needs.

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

struct TTestCertificate {
    QSslCertificate Certificate;
    QSslKey Key;
};

struct TCertificateOrder {
    QString Name;            // an IP address or a DNS name, in the subject and the alternative names
    int ValidFromDays = -1;  // days from now
    int ValidUntilDays = 30; // days from now
    bool Authority = false;  // may sign others
};

// Signed by issuer, or by its own key when issuer is null.
TTestCertificate MakeCertificate(const TCertificateOrder& order, const TTestCertificate* issuer = nullptr);
