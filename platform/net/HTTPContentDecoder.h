#pragma once
// Undoes the compression a server applied to an answer's body (Content-Encoding gzip or deflate) as the
// pieces arrive, so the size ceiling and the callers see the real bytes. A stream that is corrupt or
// ends early raises ENetHTTPException (InvalidResponse). One exchange, one thread.

#include <QByteArray>
#include <functional>
#include <memory>

class THTTPContentDecoder final {
public:
    using TSink = std::function<void(QByteArrayView)>;

    // The header's value; empty or "identity" passes the bytes on unchanged. Another coding raises.
    THTTPContentDecoder(const QByteArray& contentEncoding, TSink sink);
    ~THTTPContentDecoder();
    THTTPContentDecoder(const THTTPContentDecoder&) = delete;
    THTTPContentDecoder& operator=(const THTTPContentDecoder&) = delete;

    bool Decodes() const { return FStream != nullptr; }
    void Write(QByteArrayView piece);
    // The body ended: raises if the compressed stream did not.
    void Finish();

    // Sent with every request: the codings Write can undo.
    static constexpr const char* AcceptEncoding = "gzip, deflate";

private:
    struct TStream;
    TSink FSink;
    std::unique_ptr<TStream> FStream;
};
