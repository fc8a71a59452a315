#pragma once
// Background work of an owner that lives on the user-interface thread: the task runs on the shared pool with
// value copies of what it needs, and its outcome comes back on the user-interface thread, queued, only while
// the owner lives. A result goes to onResult; a task that raised gives onFailure the failure in the user's
// words instead. An owner destroyed meanwhile drops the outcome: neither call runs. Start it from the
// user-interface thread; the task must not touch the owner or anything the owner holds.

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <type_traits>
#include <utility>

namespace Background {

// Inside a catch block: the failure being handled as the user reads it, the system's Exception's own
// message, and a general Portuguese text for any other.
QString FailureMessage();

// Puts the delivery in the user-interface thread's queue; it runs there only if the guard still lives.
void Deliver(const QPointer<QObject>& guard, std::function<void()> delivery);

// onResult takes the task's result (nothing for a task that returns nothing); onFailure a message. The
// future ends with the task, for an owner of what the task uses that must wait for it before it goes.
template <typename Task, typename OnResult, typename OnFailure>
QFuture<void> Run(QObject* owner, Task task, OnResult onResult, OnFailure onFailure) {
    using TResult = std::invoke_result_t<Task&>;
    return QtConcurrent::run([guard = QPointer<QObject>(owner), task = std::move(task),
                              onResult = std::move(onResult), onFailure = std::move(onFailure)]() mutable {
        std::function<void()> delivery;
        try {
            if constexpr (std::is_void_v<TResult>) {
                task();
                delivery = [onResult = std::move(onResult)]() mutable { onResult(); };
            } else {
                delivery = [result = task(), onResult = std::move(onResult)]() mutable {
                    onResult(std::move(result));
                };
            }
        } catch (...) {
            delivery = [message = FailureMessage(), onFailure = std::move(onFailure)]() mutable {
                onFailure(message);
            };
        }
        Deliver(guard, std::move(delivery));
    });
}

} // namespace Background
