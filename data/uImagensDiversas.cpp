#include "data/uImagensDiversas.h"

#include "data/uListaImagens.h"
#include "platform/sys/UiThread.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>
#include <cmath>

namespace {

// The entries of the data module's list that the data itself stores, and the side they are drawn at.
const QHash<QString, int>& Lados() {
    static const QHash<QString, int> lados = {{"movie", 128}, {"rotate", 128}, {"marcador", 64}};
    return lados;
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
    const auto lado = Lados().constFind(nome);
    if (lado == Lados().constEnd())
        return {};
    {
        QMutexLocker trava(&Guarda);
        if (const auto pronta = Prontas.constFind(nome); pronta != Prontas.constEnd())
            return pronta.value();
    }
    // Fonts belong to the user-interface thread; the lock is not held meanwhile, so that thread
    // may ask for a picture too.
    QImage imagem;
    UiThread::Synchronize([&] { imagem = ImagensDiversos().Pixmap(nome, *lado).toImage(); });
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

namespace {

QByteArray TingirMarcador(QRgb cor) {
    QImage marcador = ImagensDiversas::Imagem("marcador").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < marcador.height(); ++y) {
        QRgb* linha = reinterpret_cast<QRgb*>(marcador.scanLine(y));
        for (int x = 0; x < marcador.width(); ++x)
            if (linha[x] != 0)
                linha[x] = (linha[x] & 0xFF000000) | cor;
    }
    return EmPNG(marcador);
}

// An import asks for the same few colours on every record, and encoding a PNG costs far more than
// writing the row; a server sending ever new colours only makes the cache start over.
constexpr qsizetype MarcadoresGuardados = 1024;
QHash<QRgb, QByteArray> Marcadores;

} // namespace

QByteArray CriarMarcador(double Cor) {
    const qint64 valor = std::isfinite(Cor) ? std::llround(Cor) : 0;
    const QRgb cor = QRgb(valor & 0xFFFFFF);
    {
        QMutexLocker trava(&Guarda);
        if (const auto pronto = Marcadores.constFind(cor); pronto != Marcadores.constEnd())
            return pronto.value();
    }
    // Tinting asks for the marker picture, which takes the lock itself.
    const QByteArray png = TingirMarcador(cor);
    QMutexLocker trava(&Guarda);
    if (Marcadores.size() >= MarcadoresGuardados)
        Marcadores.clear();
    Marcadores.insert(cor, png);
    return png;
}
