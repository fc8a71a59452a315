#include "data/uMiniaturas.h"

#include "platform/sys/Exception.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <numeric>

namespace Miniaturas {

QImage CreateThumbnail(const QImage& origem, QSize tamanho) {
    QImage destino(tamanho, QImage::Format_RGB32);
    destino.fill(Qt::white);
    if (origem.isNull())
        return destino;
    const QSize encaixe = origem.size().scaled(tamanho, Qt::KeepAspectRatio);
    const QRect alvo(
        QPoint((tamanho.width() - encaixe.width()) / 2, (tamanho.height() - encaixe.height()) / 2), encaixe);
    QPainter canvas(&destino);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(alvo, origem.size() == encaixe
                               ? origem
                               : origem.scaled(encaixe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return destino;
}

QImage Decodificar(const QByteArray& bytes, QSize tamanho, const QString& oQue) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    const QSize original = leitor.size();
    // A decoder that can scale while it reads (JPEG does) reads no more pixels than the
    // thumbnail needs; the last step of the scaling stays a smooth one.
    if (original.isValid() && leitor.supportsOption(QImageIOHandler::ScaledSize)) {
        QSize leitura = original;
        while (leitura.width() / 2 >= tamanho.width() && leitura.height() / 2 >= tamanho.height())
            leitura /= 2;
        if (leitura != original)
            leitor.setScaledSize(leitura);
    }
    const QImage imagem = leitor.read();
    if (imagem.isNull())
        throw Exception(
            QString("A imagem recebida para %1 não pôde ser lida: %2.").arg(oQue, leitor.errorString()));
    return imagem;
}

QImage Reduzida(const QByteArray& bytes, QSize caixa) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    const QSize original = leitor.size();
    if (!original.isValid() || caixa.isEmpty())
        return leitor.read();
    // The size read is a whole multiple k of the picture's smallest size of the same proportions
    // (4 x 3 for 256 x 192), the first that covers the fitted size: with the pixel ratio k over
    // that multiple's count, its size in layout units is the original's in both directions.
    const int comum = std::gcd(original.width(), original.height());
    const QSize passo = original / comum;
    const QSize encaixe = original.scaled(caixa, Qt::KeepAspectRatio);
    const int k = std::clamp(std::max((encaixe.width() + passo.width() - 1) / passo.width(),
                                      (encaixe.height() + passo.height() - 1) / passo.height()),
                             1, comum);
    if (k < comum)
        leitor.setScaledSize(passo * k);
    QImage imagem = leitor.read();
    if (!imagem.isNull())
        imagem.setDevicePixelRatio(qreal(k) / comum);
    return imagem;
}

QByteArray JPEG(const QImage& imagem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG", 80);
    return bytes;
}

} // namespace Miniaturas
