#pragma once
// Raw HTTP answers the client must refuse, and sound ones with the body it must read, shared by the
// tests of the parser and of the client against the hostile server.

#include <QByteArray>
#include <QList>
#include <QPair>

inline QList<QByteArray> MalformedAnswers() {
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    return {
        chunked + "-10\r\n0123456789abcdef\r\n0\r\n\r\n",
        chunked + "FFFFFFFFFFFFFFFFFFFF\r\nhello\r\n0\r\n\r\n",
        chunked + "5\r\nhello world!\r\n0\r\n\r\n", // longer than declared
        chunked + "zz\r\nhello\r\n0\r\n\r\n",
        chunked + "a\r\nhello",          // shorter than declared, then closed
        chunked + "5\r\nhello\r\n",      // no last chunk
        chunked + "5\r\nhello\r\n0\r\n", // closed in the trailers
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789",
        "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nContent-Length: 12\r\n\r\n0123456789",
        "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n0123456789",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n0123456789",
        "HTTP/1.1 200 OK\r\nX-Dobrado: a\r\n continua\r\nContent-Length: 2\r\n\r\nok",
        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", // closed in the headers
        "HTTP/1.1 2000 OK\r\nContent-Length: 2\r\n\r\nok",
        "<html>não é HTTP</html>\r\n\r\n",
    };
}

// Each answer with the body read from it; every one of them ends when the server closes.
inline QList<QPair<QByteArray, QByteArray>> SoundAnswers() {
    return {
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5;nome=valor\r\nhello\r\n006\r\n world\r\n0\r\nX-Fim: 1\r\n\r\n",
         "hello world"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok"},
        {"HTTP/1.0 200 OK\n\nuntil the end", "until the end"},
        {"HTTP/1.1 204 No Content\r\n\r\n", ""},
    };
}
