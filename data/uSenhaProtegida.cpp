/*
 * Encrypts a log-in password into text that can be stored and turns that text back into the
 * password. Both directions get the same 32-byte key from Chave, but only ProtegerSenha may create
 * it. The stored bytes are nonce, cipher text and tag in that order, and DesprotegerSenha cuts
 * them apart by the fixed sizes below. Encrypting throws when something fails, while decrypting
 * answers with an empty text.
 */
#include "data/uSenhaProtegida.h"

#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const char* const Prefixo = "v1:";
const char* const ArquivoChave = ".chave-senhas";
constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;

using Contexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Throws rather than return a buffer that RAND_bytes did not fill, since the bytes become keys and
// nonces.
QByteArray Aleatorio(int tamanho) {
    QByteArray bytes(tamanho, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), tamanho) != 1)
        throw Exception("Não foi possível gerar dados aleatórios para proteger a senha.");
    return bytes;
}

// The user's key; created readable and writable by the owner alone when there is none yet.
QByteArray Chave(bool criar) {
    const QString caminho = DataFolder::Root() + ArquivoChave;
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::ReadOnly)) {
        const QByteArray chave = arquivo.readAll();
        // A file of another length counts as no key at all.
        if (chave.size() == TamanhoChave)
            return chave;
    }
    // A new key could not open an existing password, so reading one leaves the key file as it is.
    if (!criar)
        return {};
    const QByteArray chave = Aleatorio(TamanhoChave);
    // A damaged key protects nothing any more; the new file is created with its permissions.
    arquivo.close();
    // NewOnly refuses an existing file, so the old one has to go before the open below.
    QFile::remove(caminho);
    QFile novo(caminho);
    if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        novo.write(chave) != TamanhoChave || !novo.flush())
        throw Exception("Não foi possível guardar a chave de proteção das senhas.");
    return chave;
}

const unsigned char* Bytes(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}
unsigned char* Bytes(QByteArray& b) {
    return reinterpret_cast<unsigned char*>(b.data());
}

} // namespace

QString ProtegerSenha(const QString& senha) {
    if (senha.isEmpty())
        return {};
    const QByteArray chave = Chave(true);
    // GCM must not use a nonce twice under one key; a fresh one also makes equal passwords give
    // different texts.
    const QByteArray nonce = Aleatorio(TamanhoNonce);
    const QByteArray texto = senha.toUtf8();
    // GCM adds no padding, so the cipher text is as long as the UTF-8 text. A password of 8 bytes
    // gives 12 + 8 + 16 = 36 bytes, which is 48 characters of base64.
    QByteArray cifrado(texto.size(), Qt::Uninitialized);
    QByteArray tag(TamanhoTag, Qt::Uninitialized);
    Contexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    int fim = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(chave), Bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), Bytes(cifrado), &n, Bytes(texto), static_cast<int>(texto.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), Bytes(cifrado) + n, &fim) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, Bytes(tag)) != 1)
        throw Exception("Não foi possível proteger a senha.");
    return Prefixo + QString::fromLatin1((nonce + cifrado + tag).toBase64());
}

QString DesprotegerSenha(const QString& protegida) {
    if (!protegida.startsWith(Prefixo))
        return {};
    // Skips the three characters of Prefixo; a longer prefix needs another number here.
    const QByteArray dados = QByteArray::fromBase64(protegida.mid(3).toLatin1());
    const QByteArray chave = Chave(false);
    // Fewer than 28 bytes cannot hold nonce and tag, and the length computed for the cipher text
    // would be negative.
    if (dados.size() < TamanhoNonce + TamanhoTag || chave.isEmpty())
        return {};
    const QByteArray nonce = dados.left(TamanhoNonce);
    QByteArray tag = dados.right(TamanhoTag);
    const QByteArray cifrado = dados.mid(TamanhoNonce, dados.size() - TamanhoNonce - TamanhoTag);
    QByteArray texto(cifrado.size(), Qt::Uninitialized);
    Contexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    int fim = 0;
    // The tag is set before the final call, which compares it; until that succeeds the decrypted
    // bytes are unverified and must not be returned.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(chave), Bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), Bytes(texto), &n, Bytes(cifrado), static_cast<int>(cifrado.size())) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, Bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), Bytes(texto) + n, &fim) != 1)
        return {};
    return QString::fromUtf8(texto.left(n + fim));
}
