#include "tools/demo_world/DemoVideos.h"

#include "platform/sys/Checksum.h"

#include <QtEndian>
#include <cstring>

QByteArray DemoVideoBytes(const TDemoVideo& video) {
    QByteArray bytes(video.Tamanho, '\0');
    // An MP4 file-type box, so that a player names the file for what it pretends to be.
    static const char Cabecalho[] = "\0\0\0\x18"
                                    "ftypmp42\0\0\0\0mp42isom";
    std::memcpy(bytes.data(), Cabecalho, std::min<qsizetype>(bytes.size(), sizeof Cabecalho - 1));
    quint64 estado = video.Semente | 1;
    for (qsizetype i = sizeof Cabecalho - 1; i + 8 <= bytes.size(); i += 8) {
        estado ^= estado << 13;
        estado ^= estado >> 7;
        estado ^= estado << 17;
        qToLittleEndian(estado, bytes.data() + i);
    }
    return bytes;
}

TDemoVideo DemoVideo(qint64 tamanho, quint64 semente) {
    TDemoVideo video{tamanho, semente, {}};
    video.CRC = Checksum::CRC32Hex(DemoVideoBytes(video));
    return video;
}
