/*
 * Makes the demo videos in memory, in two forms that share one record type. Seeded filler behind
 * an MP4 header keeps just its size, seed and checksum, and DemoVideoBytes generates the bytes
 * again at each call; a drawn film keeps its finished bytes in the record, and DemoVideoBytes
 * returns those. Films are drawn frame by frame, then packed as an AVI built from the inside out,
 * since each RIFF chunk states its size ahead of its data.
 */
#include "tools/demo_world/DemoVideos.h"

#include "platform/sys/Checksum.h"
#include "tools/demo_world/DemoPictures.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <cstring>

namespace {

constexpr QSize TamanhoFilme{320, 240};
constexpr int QuadrosFilme = 30;
constexpr int QuadrosPorSegundo = 10;
constexpr int QualidadeFilme = 40;

// Little-endian RIFF pieces.
void U32(QByteArray& bytes, quint32 valor) {
    char b[4];
    qToLittleEndian(valor, b);
    bytes.append(b, 4);
}

void U16(QByteArray& bytes, quint16 valor) {
    char b[2];
    qToLittleEndian(valor, b);
    bytes.append(b, 2);
}

void Fourcc(QByteArray& bytes, const char* codigo) {
    bytes.append(codigo, 4);
}

// A chunk: code, size and data padded to an even length.
QByteArray Pedaco(const char* codigo, const QByteArray& dados) {
    QByteArray bytes;
    Fourcc(bytes, codigo);
    // The size leaves out the eight header bytes and the pad byte: 5 bytes of data write 5 here,
    // yet the chunk takes 14.
    U32(bytes, quint32(dados.size()));
    bytes.append(dados);
    if (dados.size() % 2)
        bytes.append('\0');
    return bytes;
}

// A list is a chunk whose data opens with its type code, so its size counts those four bytes too.
QByteArray Lista(const char* tipo, const QByteArray& conteudo) {
    QByteArray dados;
    Fourcc(dados, tipo);
    dados.append(conteudo);
    return Pedaco("LIST", dados);
}

TDemoVideo Filme(const QList<QImage>& quadros) {
    TDemoVideo video;
    video.Filme = DemoAviMjpeg(quadros, QuadrosPorSegundo, QualidadeFilme);
    video.Tamanho = video.Filme.size();
    video.CRC = Checksum::CRC32Hex(video.Filme);
    return video;
}

} // namespace

QByteArray DemoVideoBytes(const TDemoVideo& video) {
    if (!video.Filme.isEmpty())
        return video.Filme;
    QByteArray bytes(video.Tamanho, '\0');
    // An MP4 file-type box, so that a player names the file for what it pretends to be.
    static const char Cabecalho[] = "\0\0\0\x18"
                                    "ftypmp42\0\0\0\0mp42isom";
    // The literal is split after \x18 because the "f" would be read as one more hex digit. Its 24
    // bytes match the box size 0x18; a shorter video gets only the start of them.
    std::memcpy(bytes.data(), Cabecalho, std::min<qsizetype>(bytes.size(), sizeof Cabecalho - 1));
    // A zero state would stay zero through the shifts, so the lowest bit is forced on; seeds 6 and
    // 7 therefore give the same bytes.
    quint64 estado = video.Semente | 1;
    // Only whole 8-byte words are written, so up to seven bytes at the end stay zero: a size of 35
    // fills bytes 24 to 31 and leaves three.
    for (qsizetype i = sizeof Cabecalho - 1; i + 8 <= bytes.size(); i += 8) {
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        qToLittleEndian(estado, bytes.data() + i);
    }
    return bytes;
}

TDemoVideo DemoVideo(qint64 tamanho, quint64 semente) {
    TDemoVideo video{tamanho, semente, {}, {}};
    video.CRC = Checksum::CRC32Hex(DemoVideoBytes(video));
    return video;
}

QByteArray DemoAviMjpeg(const QList<QImage>& quadros, int fps, int qualidade) {
    if (quadros.isEmpty() || fps <= 0)
        return {};
    const QSize tamanho = quadros.first().size();
    QList<QByteArray> jpegs;
    quint32 maior = 0;
    for (const QImage& quadro : quadros) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // The headers below state one size for the whole film, so a frame of another shape is
        // stretched to the first one's.
        quadro.scaled(tamanho).convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", qualidade);
        maior = std::max(maior, quint32(jpeg.size()));
        jpegs << jpeg;
    }
    const quint32 total = quint32(jpegs.size());

    QByteArray avih;
    U32(avih, quint32(1000000 / fps)); // microseconds a frame
    U32(avih, maior * quint32(fps));    // bytes a second at most
    U32(avih, 0);                        // padding granularity
    U32(avih, 0x10);                     // has an index
    U32(avih, total);
    U32(avih, 0);                        // initial frames
    U32(avih, 1);                        // streams
    U32(avih, maior);                    // suggested buffer
    U32(avih, quint32(tamanho.width()));
    U32(avih, quint32(tamanho.height()));
    for (int i = 0; i < 4; ++i)
        U32(avih, 0);

    QByteArray strh;
    Fourcc(strh, "vids");
    Fourcc(strh, "MJPG");
    U32(strh, 0); // flags
    U16(strh, 0); // priority
    U16(strh, 0); // language
    U32(strh, 0); // initial frames
    U32(strh, 1); // scale
    U32(strh, quint32(fps)); // rate: fps / 1
    U32(strh, 0);            // start
    U32(strh, total);        // length in frames
    U32(strh, maior);
    U32(strh, 0xFFFFFFFF); // quality: the default
    U32(strh, 0);          // sample size: varies
    // The last four values are the frame's rectangle: left, top, right, bottom.
    U16(strh, 0);
    U16(strh, 0);
    U16(strh, quint16(tamanho.width()));
    U16(strh, quint16(tamanho.height()));

    QByteArray strf; // BITMAPINFOHEADER
    U32(strf, 40);
    U32(strf, quint32(tamanho.width()));
    U32(strf, quint32(tamanho.height()));
    U16(strf, 1);  // planes
    U16(strf, 24); // bits a pixel
    Fourcc(strf, "MJPG");
    U32(strf, quint32(tamanho.width() * tamanho.height() * 3));
    for (int i = 0; i < 4; ++i)
        U32(strf, 0);

    const QByteArray hdrl =
        Lista("hdrl", Pedaco("avih", avih) + Lista("strl", Pedaco("strh", strh) + Pedaco("strf", strf)));

    // Frames, and the index whose offsets count from the "movi" code.
    QByteArray movi;
    QByteArray idx1;
    quint32 deslocamento = 4;
    for (const QByteArray& jpeg : jpegs) {
        const QByteArray pedaco = Pedaco("00dc", jpeg);
        Fourcc(idx1, "00dc");
        U32(idx1, 0x10); // key frame
        U32(idx1, deslocamento);
        U32(idx1, quint32(jpeg.size()));
        // The offset moves on by the whole chunk, while the entry holds the bare JPEG length:
        // after a 1001-byte JPEG the next offset is 4 + 8 + 1001 + 1 = 1014.
        deslocamento += quint32(pedaco.size());
        movi.append(pedaco);
    }

    QByteArray avi;
    Fourcc(avi, "AVI ");
    avi.append(hdrl);
    avi.append(Lista("movi", movi));
    avi.append(Pedaco("idx1", idx1));
    return Pedaco("RIFF", avi);
}

TDemoVideo DemoFilmeProduto(const TDemoPicture& sapato) {
    QList<QImage> quadros;
    for (int i = 0; i < QuadrosFilme; ++i) {
        TDemoPicture quadro = sapato;
        quadro.Kind = TDemoPicture::TKind::Frame360;
        // Steps of 12 degrees end at 348, so a looping player goes on to 0 without showing one
        // angle twice.
        quadro.Angulo = i * 360 / QuadrosFilme;
        quadros << DrawDemoPicture(quadro, TamanhoFilme);
    }
    return Filme(quadros);
}

TDemoVideo DemoFilmeMarketing(const TDemoPicture& cartaz) {
    const QImage fundo = DrawDemoPicture(cartaz, TamanhoFilme);
    QList<QImage> quadros;
    for (int i = 0; i < QuadrosFilme; ++i) {
        QImage quadro = fundo.convertToFormat(QImage::Format_RGB32);
        QPainter pintor(&quadro);
        pintor.setRenderHint(QPainter::Antialiasing);
        // A strip crossing the picture, so that every frame differs from the one before.
        const qreal x = -80 + (TamanhoFilme.width() + 80) * i / qreal(QuadrosFilme - 1);
        // x runs from -80 at frame 0 to 320 at frame 29, so the strip starts and ends just outside
        // the picture.
        pintor.fillRect(QRectF(x, TamanhoFilme.height() - 36, 80, 24), QColor(255, 255, 255, 200));
        pintor.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 3));
        // Qt counts arcs in sixteenths of a degree, and a negative span runs clockwise: from
        // twelve o'clock, frame 15 has drawn half the circle.
        pintor.drawArc(QRectF(TamanhoFilme.width() - 52, 12, 40, 40), 90 * 16, -i * 360 * 16 / QuadrosFilme);
        pintor.end();
        quadros << quadro;
    }
    return Filme(quadros);
}
