#pragma once
// Where an answer's body goes as it arrives: memory, or the caller's stream for a 2xx answer, each under
// its ceiling, after undoing the server's compression. One exchange, one thread.

#include "platform/net/HTTPContentDecoder.h"

#include <QByteArray>
#include <memory>

class QIODevice;
class THTTPResponseParser;

class THTTPBodyTarget final {
public:
    // Ceilings of 0 or less mean none.
    THTTPBodyTarget(QIODevice* stream, qint64 maxMemoryLength, qint64 maxStreamLength);

    // Decides once the answer's head is read; a body announced larger than the ceiling fails before
    // any of it is read. Later calls change nothing.
    void Choose(const THTTPResponseParser& parser);
    void Write(QByteArrayView piece);
    // The body ended; raises if its compressed stream did not.
    void Finish();

    // The body's bytes so far, after decompression.
    qint64 Count() const { return FCount; }
    // The body's length as the server announced it; -1 when unknown or compressed.
    qint64 Announced() const { return FAnnounced; }
    QByteArray TakeMemory() { return std::move(FMemory); }

private:
    void Store(QByteArrayView piece);
    [[noreturn]] void RaiseTooLarge() const;

    QIODevice* const FRequestedStream;
    const qint64 FMaxMemoryLength;
    const qint64 FMaxStreamLength;
    std::unique_ptr<THTTPContentDecoder> FDecoder; // set once chosen
    QIODevice* FStream = nullptr;
    qint64 FLimit = 0;
    qint64 FAnnounced = -1;
    qint64 FEncoded = 0;
    qint64 FCount = 0;
    QByteArray FMemory;
};
