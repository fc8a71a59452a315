/*
 * Builds video paths in two steps: Pasta checks the key and makes the folder, then Arquivo appends
 * the file name to it. An empty string means failure, and Arquivo passes on an empty folder as its
 * own failure.
 */
#include "server/uArquivoVideo.h"

#include "platform/sys/DataFolder.h"

#include <QDir>
#include <QRegularExpression>

bool ArquivoVideo::ChaveValida(const QString& chave) {
    // The first character must be a letter or digit, which refuses "." and ".." as folder names.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]{0,99}$"));
    return nome.match(chave).hasMatch();
}

QString ArquivoVideo::Pasta(const QString& chave) {
    if (!ChaveValida(chave))
        return {};
    const QString pasta = DataFolder::Videos() + chave + "/";
    return QDir().mkpath(pasta) ? pasta : QString();
}

QString ArquivoVideo::Arquivo(const QString& pasta, const QString& prefixo, const QString& codigo,
                              const QString& extensao) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    static const QRegularExpression sufixo(QStringLiteral("^\\.[A-Za-z0-9]{1,8}$"));
    // Prefix "det", code "15" and no extension give "det15.avi".
    const QString ext = extensao.isEmpty() ? QStringLiteral(".avi") : extensao;
    if (pasta.isEmpty() || !digitos.match(codigo).hasMatch() || !sufixo.match(ext).hasMatch())
        return {};
    return pasta + prefixo + codigo + ext;
}
