/*
 * Builds throwaway X.509 certificates in memory, each with a fresh P-256 key. MakeCertificate
 * fills in an OpenSSL certificate, signs it with its own key or the issuer's, and hands both parts
 * to Qt as PEM text. An issuer makes the opposite trip, from Qt objects through PEM to OpenSSL, so
 * a returned authority can be passed straight back to sign the next certificate.
 */
#include "TestCertificates.h"

#include <QHostAddress>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Carries the OpenSSL free function in the type, so the unique_ptr aliases below need no deleter
// passed at construction and release their object on every return path.
template <typename T, void (*Free)(T*)> struct TFree {
    void operator()(T* p) const { Free(p); }
};
using TKey = std::unique_ptr<EVP_PKEY, TFree<EVP_PKEY, EVP_PKEY_free>>;
using TX509 = std::unique_ptr<X509, TFree<X509, X509_free>>;
using TBio = std::unique_ptr<BIO, TFree<BIO, BIO_free_all>>;

// The pointer obtained here still belongs to the BIO, so the bytes are copied into the result
// before the BIO is freed.
QByteArray Drain(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

TKey KeyOf(const QSslKey& key) {
    const QByteArray pem = key.toPem();
    // The BIO reads the bytes of pem in place, so pem has to outlive it.
    TBio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return TKey(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

TX509 X509Of(const QSslCertificate& certificate) {
    const QByteArray pem = certificate.toPem();
    TBio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return TX509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// X509_add_ext stores a copy, which is why the local extension is freed afterwards; -1 appends it
// after those already present.
void AddExtension(X509* certificate, X509* issuer, int nid, const QByteArray& value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

} // namespace

TTestCertificate MakeCertificate(const TCertificateOrder& order, const TTestCertificate* issuer) {
    static long serial = 1;
    TKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    TX509 certificate(X509_new());
    // X.509 versions count from zero: 2 means v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial++);
    // Offsets are seconds from now: the default -1 gives -86400, a start one day ago, and a
    // negative ValidUntilDays gives a certificate that has already expired.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), long(order.ValidFromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), long(order.ValidUntilDays) * 86400);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    const QByteArray name = order.Name.toUtf8();
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(name.constData()), -1, -1, 0);

    TX509 issuerCertificate = issuer ? X509Of(issuer->Certificate) : nullptr;
    TKey issuerKey = issuer ? KeyOf(issuer->Key) : nullptr;
    // Without an issuer the certificate signs itself, so its subject must be set before the next
    // step copies it as the issuer name.
    X509* signer = issuer ? issuerCertificate.get() : certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
    if (order.Authority) {
        AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        const bool address = !QHostAddress(order.Name).isNull();
        AddExtension(certificate.get(), signer, NID_subject_alt_name, (address ? "IP:" : "DNS:") + name);
        AddExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    // The signature covers the names, dates, key and extensions, so signing comes after all of
    // them are set.
    X509_sign(certificate.get(), issuer ? issuerKey.get() : key.get(), EVP_sha256());

    TBio certificatePem(BIO_new(BIO_s_mem())), keyPem(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certificatePem.get(), certificate.get());
    PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return {QSslCertificate(Drain(certificatePem.get()), QSsl::Pem),
            QSslKey(Drain(keyPem.get()), QSsl::Ec, QSsl::Pem)};
}
