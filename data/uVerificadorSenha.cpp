/*
 * Creates and checks the stored form of a log-in password. GerarVerificadorSenha derives a key
 * from the digest and a new salt and writes the parameters beside it; ConferirSenha reads them
 * back, derives again and compares. Bare digests take a shorter path without derivation.
 */
#include "data/uVerificadorSenha.h"

#include "platform/sys/Exception.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const char* const Esquema = "pbkdf2-sha256";
constexpr int Iteracoes = 120000;
constexpr int TamanhoSal = 16;
constexpr int TamanhoChave = 32;
// Far above what this system writes, so that a damaged row cannot stall a log-in for minutes.
constexpr int IteracoesMaximas = 10'000'000;

QByteArray Derivar(const QString& md5, const QByteArray& sal, int iteracoes) {
    // Lower case first, so that the same digest in capitals derives the same key.
    const QByteArray senha = md5.toLower().toUtf8();
    QByteArray chave(TamanhoChave, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(senha.constData(), static_cast<int>(senha.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()),
                          static_cast<int>(sal.size()), iteracoes, EVP_sha256(), TamanhoChave,
                          reinterpret_cast<unsigned char*>(chave.data())) != 1)
        throw Exception("Não foi possível calcular o verificador da senha.");
    return chave;
}

bool Iguais(const QByteArray& a, const QByteArray& b) {
    // CRYPTO_memcmp reads the same length from both sides, so the sizes must match first; its time
    // does not depend on where they differ.
    return a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

} // namespace

QString GerarVerificadorSenha(const QString& md5) {
    QByteArray sal(TamanhoSal, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), TamanhoSal) != 1)
        throw Exception("Não foi possível gerar o sal da senha.");
    // Base64 has no '$', so splitting gives back exactly four parts.
    return QString("%1$%2$%3$%4")
        .arg(Esquema)
        .arg(Iteracoes)
        .arg(QString::fromLatin1(sal.toBase64()),
             QString::fromLatin1(Derivar(md5, sal, Iteracoes).toBase64()));
}

// A verifier contains '$' and so cannot pass for a bare digest.
bool SenhaSemVerificador(const QString& armazenado) {
    if (armazenado.size() != 32)
        return false;
    for (const QChar c : armazenado)
        if (!isxdigit(c.toLatin1()))
            return false;
    return true;
}

bool ConferirSenha(const QString& armazenado, const QString& md5) {
    if (SenhaSemVerificador(armazenado))
        return Iguais(armazenado.toLower().toLatin1(), md5.toLower().toLatin1());
    const QStringList partes = armazenado.split('$');
    if (partes.size() != 4 || partes[0] != Esquema)
        return false;
    bool ok = false;
    // The count comes from the row, so rows written with another Iteracoes still verify.
    const int iteracoes = partes[1].toInt(&ok);
    if (!ok || iteracoes <= 0 || iteracoes > IteracoesMaximas)
        return false;
    const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
    const QByteArray chave = QByteArray::fromBase64(partes[3].toLatin1());
    // A key that does not decode to 32 bytes fails the size test in Iguais.
    return !sal.isEmpty() && Iguais(Derivar(md5, sal, iteracoes), chave);
}
