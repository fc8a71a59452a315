/*
 * Moves calls to the user-interface thread or the pool. Without an application object every thread
 * counts as the user-interface one, so Synchronize then runs the call in place.
 */
#include "platform/sys/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <exception>

bool UiThread::IsUiThread() {
    auto* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void UiThread::Synchronize(const std::function<void()>& call) {
    // A blocking queued call to the current thread would deadlock.
    if (IsUiThread()) {
        call();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                call();
            } catch (...) {
                // Carried over to be raised in the caller, not in the event loop.
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void UiThread::Queue(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

void UiThread::RunInPool(std::function<void()> call) {
    QThreadPool::globalInstance()->start(std::move(call));
}
