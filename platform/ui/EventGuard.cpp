#include "platform/ui/EventGuard.h"

#include "platform/sys/LogCategory.h"

#include <QtGlobal>

namespace Ui {
namespace {
TExceptionHandler& Handler() {
    static TExceptionHandler handler;
    return handler;
}
} // namespace

void SetExceptionHandler(TExceptionHandler handler) {
    Handler() = std::move(handler);
}

void ReportException(const QString& message) {
    // A handler that raises in turn must not take the event loop down either.
    try {
        if (Handler()) {
            Handler()(message);
            return;
        }
    } catch (...) {
        qCWarning(lcPlatform) << "O tratamento da exceção falhou:" << CurrentExceptionMessage();
    }
    qCWarning(lcPlatform).noquote() << message;
}

} // namespace Ui
