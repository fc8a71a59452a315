/*
 * Splits gateway addresses, builds queries, repeats failing work and decodes text answers, in free
 * functions that share no state.
 */
#include "server/uContextoCatalogo.h"

#include "server/LogCategory.h"

#include <QStringDecoder>

namespace {

constexpr char Segmento[] = "chaveconfig/";

} // namespace

void DividirGateway(const QString& gateway, QString& base, QString& chave) {
    const qsizetype at = gateway.indexOf(QLatin1String(Segmento), 0, Qt::CaseInsensitive);
    if (at < 0) {
        base = gateway;
        chave.clear();
        return;
    }
    base = gateway.left(at);
    // sizeof counts the terminating zero, hence the -1: 13 - 1 skips the 12 characters of the
    // segment. With no later "/", indexOf gives -1 and left(-1) keeps the whole rest as the key.
    const QString resto = gateway.mid(at + qsizetype(sizeof Segmento) - 1);
    chave = resto.left(resto.indexOf('/'));
}

QString ComQuery(const QString& url, const UrlEncoding::TFields& query) {
    if (query.isEmpty())
        return url;
    return url + (url.contains('?') ? "&" : "?") + UrlEncoding::EncodeFields(query);
}

// Retries follow at once, without a pause, so `tentativa` must be able to start over after a
// partial run.
bool Tentar(int vezes, const std::function<void()>& tentativa) {
    for (int i = 0; i < vezes; ++i) {
        try {
            tentativa();
            return true;
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Tentativa" << i + 1 << "de" << vezes << "falhou:" << e.what();
        }
    }
    return false;
}

QString TextoDaResposta(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : texto;
}
