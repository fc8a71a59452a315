#pragma once
// Digests of bytes as hexadecimal text: the MD5 of passwords and the CRC-32 of pictures and downloads.
// Pure functions: any thread may call them.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace Checksum {

// The MD5 digest as 32 lower-case hexadecimal digits.
QString MD5Hex(const QByteArray& bytes);

// The CRC-32 (zlib's polynomial) as 8 lower-case hexadecimal digits; no bytes give "00000000".
QString CRC32Hex(const QByteArray& bytes);
// The same of a device's bytes from its position to its end, read a piece at a time.
QString CRC32Hex(QIODevice& device);

} // namespace Checksum
