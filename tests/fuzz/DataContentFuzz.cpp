// The embedded file store's saved form on any bytes: it reads back or raises the project's exception.

#include "library/util/DataContent.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath("conteudo.dat");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    try {
        const auto content = TQKDataContent::CreateModule(path);
        for (int i = 0; i < content->Content().Count(); ++i)
            (void)content->Content().GetItem(i).DataSize();
    } catch (const Exception&) {
        // A file that is not such a store is refused.
    }
    return 0;
}
