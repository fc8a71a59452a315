/*
 * Computes MD5 and CRC-32 digests as hexadecimal text. Both CRC32Hex forms start from zlib's
 * initial value, run the bytes through Acumular and format the result with Hex.
 */
#include "platform/sys/Checksum.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <algorithm>
#include <limits>
#include <zlib.h>

QString Checksum::MD5Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

namespace {

// Continues from the crc passed in, so feeding pieces in order gives the same result as feeding
// all the bytes at once.
uLong Acumular(uLong crc, const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const Bytef*>(bytes.constData());
    qsizetype left = bytes.size();
    // zlib takes at most a uInt of bytes per call.
    while (left > 0) {
        const auto step = static_cast<uInt>(std::min<qsizetype>(left, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, data, step);
        data += step;
        left -= step;
    }
    return crc;
}

QString Hex(uLong crc) {
    // uLong may be 64 bits wide; the cast keeps the digest at 8 digits.
    return QStringLiteral("%1").arg(static_cast<quint32>(crc), 8, 16, QLatin1Char('0'));
}

} // namespace

QString Checksum::CRC32Hex(const QByteArray& bytes) {
    return Hex(Acumular(crc32(0L, Z_NULL, 0), bytes));
}

QString Checksum::CRC32Hex(QIODevice& device) {
    // Pieces of 1 MiB bound the memory used, however long the device.
    constexpr qint64 Pedaco = qint64(1) << 20;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (QByteArray bytes = device.read(Pedaco); !bytes.isEmpty(); bytes = device.read(Pedaco))
        crc = Acumular(crc, bytes);
    return Hex(crc);
}
