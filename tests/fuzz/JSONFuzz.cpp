// The JSON reader on any text: it parses or raises the project's exception, and a text the writer
// wrote reads back and writes again to the very same text. (The first text written may differ from
// the second: an integer, written unquoted, reads back as a double, written quoted.)

#include "library/fmx/JSON.h"
#include "library/fmx/JSONTokener.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        JSONTokener tokener(text);
        const ZValue value = tokener.nextValue();
        if (value->kind() != ZKind::Object && value->kind() != ZKind::Array)
            return 0;
        const auto& container = static_cast<const TJSONContainer&>(*value);
        const auto writeBack = [](const QString& text) {
            const ZValue read = JSONTokener(text).nextValue();
            return static_cast<const TJSONContainer&>(*read).toString();
        };
        const QString written = writeBack(container.toString());
        if (writeBack(written) != written)
            std::abort();
        (void)container.toString(2);
        if (value->kind() == ZKind::Object) {
            // The same text read by a root, whose values share its memory, and then taken apart.
            TJSONObject root(written);
            for (const QString& name : root.keys())
                (void)root.remove(name);
        }
    } catch (const Exception&) {
        // Malformed text is refused with the project's exception; nothing else may escape.
    }
    return 0;
}
