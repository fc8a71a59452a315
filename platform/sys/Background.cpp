#include "platform/sys/Background.h"

#include "platform/sys/Exception.h"
#include "platform/sys/LogCategory.h"

#include <QCoreApplication>
#include <QMetaObject>

QString Background::FailureMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (...) {
        // Another library's text is neither Portuguese nor meant for the user: it goes to the log.
        qCWarning(lcPlatform) << "Falha inesperada em segundo plano:" << CurrentExceptionMessage();
        return QStringLiteral("Ocorreu uma falha inesperada. Tente novamente.");
    }
}

void Background::Deliver(const QPointer<QObject>& guard, std::function<void()> delivery) {
    // Posted to the application object, which outlives every owner: the owner itself may be gone already,
    // and the guard is read only on the user-interface thread, where owners are destroyed.
    auto* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QMetaObject::invokeMethod(
        app,
        [guard, delivery = std::move(delivery)] {
            if (guard)
                delivery();
        },
        Qt::QueuedConnection);
}
