/*
 * Drives the response parser with literal answers and no network. Parse plays the connection: it
 * feeds the bytes in pieces, stops when the parser is done or leaves bytes unread, and otherwise
 * reports that the peer closed. What came out is gathered in a TParsed, which the tests compare
 * with the expected outcome. The same answers are fed at several piece sizes, because the result
 * must not depend on where the network splits them.
 */
#include "platform/net/HTTPResponseParser.h"
#include "HTTPAnswers.h"
#include "platform/net/NetHTTPException.h"

#include <gtest/gtest.h>

namespace {

struct TParsed {
    bool Failed = false;
    int Status = 0;
    QByteArray Body;
    qsizetype Unused = 0; // bytes after the end of the answer
    bool KeepAlive = false;
};

// Feeds the answer in pieces of the given size (0: all at once), then tells the parser the server closed.
TParsed Parse(const QByteArray& answer, qsizetype piece, bool headRequest = false) {
    TParsed parsed;
    // The parser writes the body into parsed through this callback while Feed runs, so parsed is
    // declared first and outlives it.
    THTTPResponseParser parser(headRequest, [&](QByteArrayView body) { parsed.Body += body; });
    try {
        const qsizetype step = piece > 0 ? piece : answer.size();
        qsizetype at = 0;
        while (at < answer.size() && !parser.Done()) {
            const QByteArray part = answer.mid(at, step);
            const qsizetype used = parser.Feed(part);
            at += used;
            // Taking less than it was given means the answer ended inside this piece, so the rest
            // is not offered again.
            if (used < part.size())
                break;
        }
        // Counts the bytes left in the last piece and those never fed. For a two-byte body
        // followed by EXTRA it gives 5. After a failure it stays 0.
        parsed.Unused = answer.size() - at;
        // The close ends a body that has no declared length, and turns an answer cut short into a
        // failure.
        if (!parser.Done())
            parser.PeerClosed();
    } catch (const ENetHTTPException& e) {
        EXPECT_EQ(e.Kind(), TNetHTTPError::InvalidResponse);
        parsed.Failed = true;
    }
    parsed.Status = parser.StatusCode();
    parsed.KeepAlive = parser.KeepAlive();
    return parsed;
}

} // namespace

TEST(HTTPResponseParser, ReadsTheSameWhereverTheBytesAreSplit) {
    for (const qsizetype piece : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(piece);
        for (const QByteArray& answer : MalformedAnswers())
            EXPECT_TRUE(Parse(answer, piece).Failed) << answer.toStdString();
        for (const auto& [answer, body] : SoundAnswers()) {
            const TParsed parsed = Parse(answer, piece);
            EXPECT_FALSE(parsed.Failed) << answer.toStdString();
            EXPECT_EQ(parsed.Body, body) << answer.toStdString();
        }
    }
}

TEST(HTTPResponseParser, TellsWhetherTheConnectionMayServeAgain) {
    // Reuse needs a body with a known end and no close option. HTTP/1.0 must ask for it, and an
    // answer with both a chunked coding and a length is read but not reused.
    const struct {
        QByteArray Answer;
        bool KeepAlive;
        qsizetype Unused;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA", true, 5},
        {"HTTP/1.1 200 OK\r\nConnection: keep-alive, Close\r\nContent-Length: 2\r\n\r\nok", false, 0},
        {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", false, 0},
        {"HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nok", true, 0},
        {"HTTP/1.1 200 OK\r\n\r\nuntil the end", false, 0},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 99\r\n\r\n2\r\nok\r\n0\r\n\r\n",
         false, 0},
    };
    for (const auto& [answer, keepAlive, unused] : cases) {
        const TParsed parsed = Parse(answer, 0);
        EXPECT_FALSE(parsed.Failed) << answer.toStdString();
        EXPECT_EQ(parsed.KeepAlive, keepAlive) << answer.toStdString();
        EXPECT_EQ(parsed.Unused, unused) << answer.toStdString();
    }
}

TEST(HTTPResponseParser, AnswersWithoutABodyEndAtTheirHeaders) {
    const TParsed head = Parse("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", 0, true);
    EXPECT_FALSE(head.Failed);
    EXPECT_TRUE(head.KeepAlive);
    // A 304 has no body whatever length it declares, so the four bytes of "rest" are left over.
    const TParsed notModified = Parse("HTTP/1.1 304 Not Modified\r\nContent-Length: 100\r\n\r\nrest", 0);
    EXPECT_EQ(notModified.Status, 304);
    EXPECT_EQ(notModified.Unused, 4);
}

TEST(HTTPResponseParser, RefusesHeadersBeyondItsLimits) {
    // The header name is added to a value that already fills the limit, so the line exceeds it.
    const QByteArray longLine =
        "HTTP/1.1 200 OK\r\nX-Longo: " + QByteArray(THTTPResponseParser::MaxLineLength, 'a') +
        "\r\nContent-Length: 0\r\n\r\n";
    QByteArray manyLines = "HTTP/1.1 200 OK\r\n";
    // Each line adds 1014 bytes, and the loop ends only once the total is above the head limit.
    while (manyLines.size() <= THTTPResponseParser::MaxHeadLength)
        manyLines += "X-Repetido: " + QByteArray(1000, 'b') + "\r\n";
    manyLines += "Content-Length: 0\r\n\r\n";
    // A line without an end, as an endless header would be.
    const QByteArray endless = "HTTP/1.1 200 OK\r\nX-Sem-Fim: " + QByteArray(1 << 20, 'c');
    for (const QByteArray& answer : {longLine, manyLines, endless})
        for (const qsizetype piece : {0, 4096})
            EXPECT_TRUE(Parse(answer, piece).Failed)
                << answer.left(40).toStdString() << " in pieces of " << piece;
}
