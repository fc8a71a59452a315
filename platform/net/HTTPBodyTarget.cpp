#include "platform/net/HTTPBodyTarget.h"

#include "platform/net/HTTPResponseParser.h"
#include "platform/net/NetHTTPException.h"

#include <QIODevice>

THTTPBodyTarget::THTTPBodyTarget(QIODevice* stream, qint64 maxMemoryLength, qint64 maxStreamLength)
    : FRequestedStream(stream), FMaxMemoryLength(maxMemoryLength), FMaxStreamLength(maxStreamLength) {}

void THTTPBodyTarget::Choose(const THTTPResponseParser& parser) {
    if (FDecoder != nullptr)
        return;
    FDecoder = std::make_unique<THTTPContentDecoder>(parser.Header("Content-Encoding"),
                                                     [this](QByteArrayView piece) { Store(piece); });
    if (FRequestedStream != nullptr && parser.StatusCode() / 100 == 2)
        FStream = FRequestedStream;
    FLimit = FStream != nullptr ? FMaxStreamLength : FMaxMemoryLength;
    const qint64 announced = parser.ContentLength();
    // Compressed bytes only grow when inflated, so an announced compressed size over the ceiling fails too.
    if (FLimit > 0 && announced > FLimit)
        RaiseTooLarge();
    if (FDecoder->Decodes())
        return;
    FAnnounced = announced;
    // One allocation of the announced size, rather than the copies of a growing array.
    if (FStream == nullptr && announced > 0)
        FMemory.reserve(announced);
}

void THTTPBodyTarget::Write(QByteArrayView piece) {
    FEncoded += piece.size();
    FDecoder->Write(piece);
}

void THTTPBodyTarget::Finish() {
    // An empty body (a bodiless status, say) may still carry the header of its coding.
    if (FDecoder != nullptr && FEncoded > 0)
        FDecoder->Finish();
}

void THTTPBodyTarget::Store(QByteArrayView piece) {
    FCount += piece.size();
    if (FLimit > 0 && FCount > FLimit)
        RaiseTooLarge();
    if (FStream == nullptr) {
        FMemory.append(piece);
    } else if (FStream->write(piece.data(), piece.size()) != piece.size()) {
        throw ENetHTTPException(
            TNetHTTPError::Other,
            QStringLiteral("Não foi possível gravar a resposta do servidor: %1").arg(FStream->errorString()));
    }
}

void THTTPBodyTarget::RaiseTooLarge() const {
    throw ENetHTTPException(TNetHTTPError::TooLarge,
                            QStringLiteral("A resposta do servidor passou do limite de %1 MB.")
                                .arg((FLimit + (1 << 20) - 1) >> 20));
}
