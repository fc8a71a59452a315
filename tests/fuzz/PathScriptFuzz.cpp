// The path script on any lines: a script never raises while it builds its path.

#include "library/fmx/PathScript.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TPathScript script;
    script.setValue("width", 200);
    script.setValue("height", 100);
    script.SetScript(text.split(u'\n'));
    (void)script.Path().boundingRect();
    return 0;
}
