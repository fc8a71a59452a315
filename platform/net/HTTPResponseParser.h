#pragma once
// Reads an HTTP/1.1 answer as its bytes arrive: status line, headers, and a body framed by
// Content-Length, by chunks or by the end of the connection. Anything that is not well-formed raises
// ENetHTTPException (InvalidResponse) instead of passing for a shorter body. One exchange, one thread.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <functional>

class THTTPResponseParser final {
public:
    using THeaders = QList<QPair<QByteArray, QByteArray>>;
    // Receives each piece of the body as it is read; the view lives only for the call.
    using TBodySink = std::function<void(QByteArrayView)>;

    // An answer to HEAD carries no body, whatever its headers say.
    THTTPResponseParser(bool headRequest, TBodySink sink);

    // Reads what arrived; stops at the end of the answer and returns how many bytes it used.
    qsizetype Feed(QByteArrayView data);
    // The peer closed the connection: ends a body that runs to the close, and raises if the answer
    // was cut short. True when the peer closed before sending anything.
    bool PeerClosed();

    bool HeadDone() const { return FState > TState::Headers; }
    bool Done() const { return FState == TState::Done; }
    int StatusCode() const { return FStatusCode; }
    const QByteArray& Reason() const { return FReason; }
    const THeaders& Headers() const { return FHeaders; }
    QByteArray Header(const QByteArray& name) const;
    // The announced body length; -1 when the answer does not say.
    qint64 ContentLength() const { return FContentLength; }
    // Whether the connection may carry another exchange after this answer.
    bool KeepAlive() const { return FKeepAlive; }

    // Well-formed limits: longer status or header lines, or more header bytes, are refused.
    static constexpr qsizetype MaxLineLength = 16 * 1024;
    static constexpr qsizetype MaxHeadLength = 256 * 1024;

private:
    enum class TState {
        StatusLine,
        Headers,
        Body,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        UntilClose,
        Done
    };

    // Reads one line (without its CR LF) from data at pos into FLine; false while it is incomplete.
    bool TakeLine(QByteArrayView data, qsizetype& pos);
    void ReadStatusLine();
    void ReadHeaderLine();
    void StartBody(bool chunked);
    void ReadChunkSize();
    void FinishHeaders();

    const bool FHeadRequest;
    TBodySink FSink;
    TState FState = TState::StatusLine;
    QByteArray FLine;
    bool FLineComplete = false; // FLine holds a whole line already read
    qsizetype FHeadLength = 0;
    bool FReceivedAny = false;
    int FStatusCode = 0;
    QByteArray FReason;
    bool FHttp10 = false;
    THeaders FHeaders;
    qint64 FContentLength = -1;
    qint64 FRemaining = 0; // of the body or of the current chunk
    bool FKeepAlive = false;
};
