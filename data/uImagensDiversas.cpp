#include "data/uImagensDiversas.h"

#include "library/MaterialIcons.h"
#include "platform/sys/UiThread.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <cmath>

namespace {

struct TDesenho {
    const char* icone;
    int lado;
};

// The list's names and the icons they are drawn from, dark grey on transparent.
const QHash<QString, TDesenho>& Desenhos() {
    static const QHash<QString, TDesenho> desenhos = {
        {"movie", {"movie", 128}}, {"rotate", {"3d_rotation", 128}}, {"marcador", {"location_on", 64}}};
    return desenhos;
}

QImage Desenhar(const TDesenho& desenho) {
    QImage imagem(desenho.lado, desenho.lado, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    QPainter canvas(&imagem);
    canvas.setRenderHint(QPainter::Antialiasing);
    MaterialIcons::Draw(canvas, QRectF(0, 0, desenho.lado, desenho.lado), desenho.icone,
                        QColor(0x5F, 0x60, 0x62));
    return imagem;
}

QByteArray EmPNG(const QImage& imagem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

struct TImagem {
    QImage imagem;
    QByteArray png;
};

QMutex Guarda;
QHash<QString, TImagem> Prontas;

TImagem Pronta(const QString& nome) {
    const auto desenho = Desenhos().constFind(nome);
    if (desenho == Desenhos().constEnd())
        return {};
    {
        QMutexLocker trava(&Guarda);
        if (const auto pronta = Prontas.constFind(nome); pronta != Prontas.constEnd())
            return pronta.value();
    }
    // Fonts belong to the user-interface thread; the lock is not held meanwhile, so that thread
    // may ask for a picture too.
    QImage imagem;
    UiThread::Synchronize([&] { imagem = Desenhar(*desenho); });
    QMutexLocker trava(&Guarda);
    return Prontas.insert(nome, {imagem, EmPNG(imagem)}).value();
}

} // namespace

QImage ImagensDiversas::Imagem(const QString& nome) {
    return Pronta(nome).imagem;
}

QByteArray ImagensDiversas::PNG(const QString& nome) {
    return Pronta(nome).png;
}

QByteArray CriarMarcador(double Cor) {
    const qint64 valor = std::isfinite(Cor) ? std::llround(Cor) : 0;
    const QRgb cor = QRgb(valor & 0xFFFFFF);
    QImage marcador = ImagensDiversas::Imagem("marcador").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < marcador.height(); ++y) {
        QRgb* linha = reinterpret_cast<QRgb*>(marcador.scanLine(y));
        for (int x = 0; x < marcador.width(); ++x)
            if (linha[x] != 0)
                linha[x] = (linha[x] & 0xFF000000) | cor;
    }
    return EmPNG(marcador);
}
