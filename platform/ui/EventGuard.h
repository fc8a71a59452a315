#pragma once
// Keeps exceptions out of Qt's event dispatch: the work of an event handler runs inside
// GuardEvent, and what it raises goes to the application's exception handler (the shell
// shows the message to the user). User-interface thread only.

#include "platform/sys/Exception.h"

#include <QString>
#include <exception>
#include <functional>

namespace Ui {

// Receives the message of an exception that an event handler raised.
using TExceptionHandler = std::function<void(const QString& message)>;

// Installs the handler; an empty one restores the default (a warning in the log).
void SetExceptionHandler(TExceptionHandler handler);
void ReportException(const QString& message);

template <typename Work> void GuardEvent(Work&& work) noexcept {
    try {
        work();
    } catch (const Exception& e) {
        ReportException(e.Message());
    } catch (const std::exception& e) {
        ReportException(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportException(QStringLiteral("Erro inesperado."));
    }
}

} // namespace Ui
