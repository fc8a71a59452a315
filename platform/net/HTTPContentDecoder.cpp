/*
 * Passes body pieces to a sink, either untouched or inflated by zlib through one fixed output
 * buffer. The constructor picks the way from the coding, and a null FStream means pass-through
 * from then on. Inflation state lives in FStream across Write calls, so a piece may end anywhere
 * in the compressed data. Finish comes after the last Write.
 */
#include "platform/net/HTTPContentDecoder.h"

#include "platform/net/NetHTTPException.h"

#include <zlib.h>

namespace {

[[noreturn]] void Invalid() {
    throw ENetHTTPException(TNetHTTPError::InvalidResponse,
                            QStringLiteral("Resposta do servidor incompleta ou inválida"));
}

constexpr int OutputSize = 64 * 1024;

} // namespace

struct THTTPContentDecoder::TStream {
    // Zeroed, so zlib uses its own allocators, and inflateEnd merely returns an error if
    // initialization failed.
    z_stream Z{};
    bool Ended = false;
    QByteArray Output = QByteArray(OutputSize, Qt::Uninitialized);

    ~TStream() { inflateEnd(&Z); }
};

THTTPContentDecoder::THTTPContentDecoder(const QByteArray& contentEncoding, TSink sink)
    : FSink(std::move(sink)) {
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return;
    if (coding != "gzip" && coding != "x-gzip" && coding != "deflate")
        Invalid();
    FStream = std::make_unique<TStream>();
    // 32 + 15: a gzip or a zlib header, whichever the stream starts with ("deflate" is the zlib format).
    if (inflateInit2(&FStream->Z, 32 + MAX_WBITS) != Z_OK)
        throw ENetHTTPException(TNetHTTPError::Other,
                                QStringLiteral("Memória insuficiente para a resposta."));
}

THTTPContentDecoder::~THTTPContentDecoder() = default;

void THTTPContentDecoder::Write(QByteArrayView piece) {
    if (FStream == nullptr) {
        FSink(piece);
        return;
    }
    z_stream& z = FStream->Z;
    if (FStream->Ended) {
        if (!piece.isEmpty())
            Invalid(); // bytes after the end of the compressed stream
        return;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = uInt(piece.size());
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(FStream->Output.data());
        z.avail_out = OutputSize;
        const int result = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress: a piece inflating to exactly 65536 bytes without
        // ending the stream leaves avail_out at 0, and the extra pass then finds nothing to do.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            Invalid();
        // The sink gets a view of Output, which the next pass overwrites, so it must use or copy
        // the bytes before returning.
        if (z.avail_out < uInt(OutputSize))
            FSink(QByteArrayView(FStream->Output.constData(), OutputSize - qsizetype(z.avail_out)));
        FStream->Ended = result == Z_STREAM_END;
        // A full output buffer may leave more inside zlib even when all input is taken.
        if (FStream->Ended || result == Z_BUF_ERROR || (z.avail_in == 0 && z.avail_out > 0))
            break;
    }
    if (FStream->Ended && z.avail_in > 0)
        Invalid();
}

void THTTPContentDecoder::Finish() {
    if (FStream != nullptr && !FStream->Ended)
        Invalid();
}
