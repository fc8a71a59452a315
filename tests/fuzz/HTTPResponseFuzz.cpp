// The HTTP answer reader and body decoder on arbitrary bytes: the first byte sets how the answer
// arrives (bit 7: an answer to HEAD; bits 0-6: the size of each piece, 0 for all at once), the rest is
// the answer. Anything may be refused, only with ENetHTTPException; nothing may crash or run away.

#include "platform/net/HTTPBodyTarget.h"
#include "platform/net/HTTPResponseParser.h"
#include "platform/net/NetHTTPException.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool headRequest = (data[0] & 0x80) != 0;
    const qsizetype piece = data[0] & 0x7f;
    const QByteArrayView answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    THTTPBodyTarget body(nullptr, 1 << 20, 0);
    THTTPResponseParser parser(headRequest, [&](QByteArrayView bytes) {
        body.Choose(parser);
        body.Write(bytes);
    });
    try {
        qsizetype at = 0;
        while (at < answer.size() && !parser.Done()) {
            const QByteArrayView part =
                answer.sliced(at, piece > 0 ? qMin(piece, answer.size() - at) : answer.size() - at);
            const qsizetype used = parser.Feed(part);
            if (used > part.size())
                std::abort();
            at += used;
            if (used < part.size())
                break;
        }
        if (!parser.Done())
            parser.PeerClosed();
        if (parser.HeadDone())
            body.Choose(parser);
        body.Finish();
        if (body.Count() > (1 << 20) || body.TakeMemory().size() != body.Count())
            std::abort();
    } catch (const ENetHTTPException&) {
    }
    return 0;
}
