/*
 * Turns handshake errors into distinct phrases, kept in the order the errors came. A switch gives
 * one phrase to each group of related codes, and an empty phrase marks an error that says nothing
 * about the certificate. No state is kept between calls.
 */
#include "platform/net/CertificateFailure.h"

namespace {

QString Reason(QSslError::SslError error, const QString& host) {
    switch (error) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
        return QStringLiteral("certificado autoassinado");
    case QSslError::CertificateExpired:
        return QStringLiteral("certificado expirado");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("certificado ainda não válido");
    case QSslError::HostNameMismatch:
        return QStringLiteral("o certificado não é de %1").arg(host);
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::InvalidCaCertificate:
        return QStringLiteral("certificado emitido por uma autoridade não reconhecida");
    case QSslError::CertificateRevoked:
    case QSslError::CertificateBlacklisted:
        return QStringLiteral("certificado revogado");
    case QSslError::NoPeerCertificate:
        return QStringLiteral("o servidor não apresentou certificado");
    // The empty result drops the error from the list; with no reason left, RaiseSocketFailure
    // reports the socket's own error text instead.
    case QSslError::NoError:
    case QSslError::NoSslSupport:
    case QSslError::UnspecifiedError:
        return {};
    default:
        return QStringLiteral("certificado inválido");
    }
}

} // namespace

QString CertificateReasons(const QList<QSslError>& errors, const QString& host) {
    QStringList reasons;
    for (const QSslError& error : errors) {
        const QString reason = Reason(error.error(), host);
        // Compares phrases, not codes: UnableToGetLocalIssuerCertificate followed by
        // UnableToVerifyFirstCertificate gives the authority phrase once.
        if (!reason.isEmpty() && !reasons.contains(reason))
            reasons << reason;
    }
    return reasons.join(QStringLiteral("; "));
}
