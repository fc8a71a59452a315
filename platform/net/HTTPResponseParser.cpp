/*
 * Turns bytes that arrive in pieces of any size into a status, headers and body pieces passed to a
 * sink. Feed drives a state machine: TakeLine gathers a line, across calls if need be, and the
 * method for the current state reads it; FinishHeaders and StartBody then choose how the body
 * ends. Body bytes go straight to the sink and are not kept here. Input that fails a check ends in
 * Invalid, which throws. The caller reports the end of the connection through PeerClosed, and each
 * parser reads a single answer, as nothing resets it.
 */
#include "platform/net/HTTPResponseParser.h"

#include "platform/net/NetHTTPClient.h"
#include "platform/net/NetHTTPException.h"

namespace {

[[noreturn]] void Invalid() {
    throw ENetHTTPException(TNetHTTPError::InvalidResponse,
                            QStringLiteral("Resposta do servidor incompleta ou inválida"));
}

// Stricter than toInt and toLongLong, which would also take a sign or surrounding spaces; an empty
// text fails too.
bool IsDigits(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The comma-separated items of a header value, trimmed and in lower case.
QList<QByteArray> Tokens(const QByteArray& value) {
    QList<QByteArray> tokens;
    // Empty items are dropped, so "close, ,TE" gives "close" and "te".
    for (const QByteArray& token : value.split(','))
        if (const QByteArray trimmed = token.trimmed().toLower(); !trimmed.isEmpty())
            tokens << trimmed;
    return tokens;
}

} // namespace

THTTPResponseParser::THTTPResponseParser(bool headRequest, TBodySink sink)
    : FHeadRequest(headRequest), FSink(std::move(sink)) {}

QByteArray THTTPResponseParser::Header(const QByteArray& name) const {
    return HeaderValue(FHeaders, name);
}

// A result below data.size() means the answer ended inside this piece and the remaining bytes are
// not part of it.
qsizetype THTTPResponseParser::Feed(QByteArrayView data) {
    qsizetype pos = 0;
    if (!data.isEmpty())
        FReceivedAny = true;
    while (pos < data.size() && FState != TState::Done) {
        switch (FState) {
        case TState::StatusLine:
            if (TakeLine(data, pos))
                ReadStatusLine();
            break;
        case TState::Headers:
            if (TakeLine(data, pos)) {
                if (FLine.isEmpty())
                    FinishHeaders();
                else
                    ReadHeaderLine();
            }
            break;
        case TState::Body:
        case TState::ChunkData: {
            // Never reads past the body or chunk: with 10 bytes due and 4 at hand, 4 go to the
            // sink and 6 stay due for the next call.
            const qsizetype count = qsizetype(qMin<qint64>(FRemaining, data.size() - pos));
            FSink(data.sliced(pos, count));
            pos += count;
            FRemaining -= count;
            // A finished chunk still has its own line end to come, while a finished Content-Length
            // body ends the answer.
            if (FRemaining == 0)
                FState = FState == TState::Body ? TState::Done : TState::ChunkEnd;
            break;
        }
        case TState::UntilClose:
            FSink(data.sliced(pos));
            pos = data.size();
            break;
        case TState::ChunkSize:
            if (TakeLine(data, pos))
                ReadChunkSize();
            break;
        case TState::ChunkEnd:
            // A chunk longer than it announced runs into this line.
            if (TakeLine(data, pos)) {
                if (!FLine.isEmpty())
                    Invalid();
                FState = TState::ChunkSize;
            }
            break;
        case TState::Trailers:
            // Trailer lines are read and dropped; the empty line after them ends the answer.
            if (TakeLine(data, pos) && FLine.isEmpty())
                FState = TState::Done;
            break;
        case TState::Done:
            break;
        }
    }
    return pos;
}

// FLine keeps a partial line between calls and is cleared only when the next line starts, so the
// caller can still read a whole line after this returns true.
bool THTTPResponseParser::TakeLine(QByteArrayView data, qsizetype& pos) {
    const qsizetype end = data.indexOf('\n', pos);
    const qsizetype stop = end < 0 ? data.size() : end;
    if (FLineComplete) {
        FLine.clear();
        FLineComplete = false;
    }
    FLine.append(data.sliced(pos, stop - pos));
    // The count is not reset by an interim answer, so a run of them shares one limit. Chunk size
    // lines stay out of it, or a long body in many chunks would be refused.
    if (FState == TState::StatusLine || FState == TState::Headers || FState == TState::Trailers) {
        FHeadLength += stop - pos;
        if (FHeadLength > MaxHeadLength)
            Invalid();
    }
    // Checked before the line is complete, so a peer that sends no line feed cannot make FLine
    // grow without end.
    if (FLine.size() > MaxLineLength)
        Invalid();
    if (end < 0) {
        pos = data.size();
        return false;
    }
    pos = end + 1;
    // Looks at the joined line, so a CR that came at the end of the previous piece is removed too.
    // A bare LF also ends a line.
    if (FLine.endsWith('\r'))
        FLine.chop(1);
    FLineComplete = true;
    return true;
}

void THTTPResponseParser::ReadStatusLine() {
    // "HTTP/1.1 200 OK": the version, three digits, and a reason that may be empty.
    const QByteArray& line = FLine;
    // "HTTP/1.1 200" is 12 characters long, with the code at positions 9 to 11. The size test
    // comes before the indexing, which relies on it.
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || (line[7] != '0' && line[7] != '1') ||
        line[8] != ' ' || !IsDigits(line.mid(9, 3)) || (line.size() > 12 && line[12] != ' '))
        Invalid();
    FHttp10 = line[7] == '0';
    FStatusCode = line.mid(9, 3).toInt();
    FReason = line.mid(13).trimmed();
    // Drops what an interim answer sent, so only the final answer's headers remain.
    FHeaders.clear();
    FState = TState::Headers;
}

void THTTPResponseParser::ReadHeaderLine() {
    // A folded continuation line is obsolete and may hide a second header in the first.
    if (FLine.startsWith(' ') || FLine.startsWith('\t'))
        Invalid();
    const qsizetype colon = FLine.indexOf(':');
    if (colon <= 0)
        Invalid();
    const QByteArray name = FLine.left(colon);
    // Refuses a space before the colon, as in "Content-Length : 5". Bytes above 127 fail one of
    // the two tests whether char is signed or not.
    for (char c : name)
        if (c <= ' ' || c >= 127)
            Invalid();
    FHeaders.append({name, FLine.mid(colon + 1).trimmed()});
}

void THTTPResponseParser::FinishHeaders() {
    if (FStatusCode >= 100 && FStatusCode < 200) {
        // An interim answer ("100 Continue"); the real one follows. No upgrade is ever asked for.
        if (FStatusCode == 101)
            Invalid();
        FState = TState::StatusLine;
        return;
    }
    const QList<QByteArray> connection = Tokens(Header("Connection"));
    // HTTP/1.0 closes unless told to keep the connection; HTTP/1.1 keeps it unless told to close.
    FKeepAlive = FHttp10 ? connection.contains("keep-alive") : !connection.contains("close");

    bool chunked = false;
    QList<QByteArray> lengths;
    for (const auto& [name, value] : FHeaders) {
        if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            // The client asks for no transfer coding, so chunked alone is the only one it can read.
            if (Tokens(value) != QList<QByteArray>{"chunked"} || chunked)
                Invalid();
            chunked = true;
        } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            lengths << Tokens(value);
        }
    }
    // Repeated equal lengths pass ("5, 5"), differing ones do not ("5, 6"). Eighteen digits always
    // fit in a qint64, so the conversion below cannot overflow.
    for (const QByteArray& length : lengths)
        if (!IsDigits(length) || length.size() > 18 || length != lengths.first())
            Invalid();
    if (chunked) {
        // Chunks decide; a length beside them is a sign of a confused server, so the connection ends here.
        if (!lengths.isEmpty())
            FKeepAlive = false;
    } else if (!lengths.isEmpty()) {
        FContentLength = lengths.first().toLongLong();
    }
    StartBody(chunked);
}

void THTTPResponseParser::StartBody(bool chunked) {
    // These answers end at their headers. FContentLength may still hold an announced length, as
    // for HEAD, but no byte of it is awaited.
    if (FHeadRequest || FStatusCode == 204 || FStatusCode == 304) {
        FState = TState::Done;
    } else if (chunked) {
        FState = TState::ChunkSize;
    } else if (FContentLength >= 0) {
        FRemaining = FContentLength;
        // A body of length 0 must end here: Feed acts only when there are bytes, and none may
        // follow.
        FState = FRemaining == 0 ? TState::Done : TState::Body;
    } else {
        FState = TState::UntilClose;
        // The close is what marks the end, so the connection cannot serve again.
        FKeepAlive = false;
    }
}

void THTTPResponseParser::ReadChunkSize() {
    QByteArrayView size(FLine);
    // Whatever follows the semicolon is ignored: "1A;x=y" announces 26 bytes.
    if (const qsizetype extension = size.indexOf(';'); extension >= 0)
        size = size.first(extension);
    size = size.trimmed();
    // Leading zeros would count against the digit limit; one is kept, so "000" still reads as 0.
    while (size.size() > 1 && size.front() == '0')
        size = size.sliced(1);
    // Fifteen hexadecimal digits hold any real size without overflowing.
    if (size.isEmpty() || size.size() > 15)
        Invalid();
    for (char c : size)
        if (!IsHexDigit(c))
            Invalid();
    FRemaining = size.toLongLong(nullptr, 16);
    // A chunk of size 0 is the last one; only trailers and an empty line follow.
    FState = FRemaining == 0 ? TState::Trailers : TState::ChunkData;
}

bool THTTPResponseParser::PeerClosed() {
    if (FState == TState::UntilClose)
        FState = TState::Done;
    // Also covers a close after a complete answer, which is no failure.
    if (FState == TState::Done)
        return false;
    if (!FReceivedAny)
        return true;
    // Some bytes came but the answer did not finish; an interim answer with no final one after it
    // ends here too.
    Invalid();
}
