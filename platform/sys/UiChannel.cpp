/*
 * Posts workers' calls to the owner's thread and lets Close cut them off. Channel, queued calls
 * and waiting workers share one TState, whose mutex guards Closed and the waits.
 */
#include "platform/sys/UiChannel.h"

#include "platform/sys/Exception.h"
#include "platform/sys/UiThread.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <exception>

struct TUiChannel::TState {
    QMutex Lock;
    QWaitCondition Changed;
    bool Closed = false;

    bool IsClosed() {
        QMutexLocker lock(&Lock);
        return Closed;
    }
};

// Shared ownership, because a queued call may still run after the channel is gone.
TUiChannel::TUiChannel(QObject* owner) : FOwner(owner), FState(std::make_shared<TState>()) {}

TUiChannel::~TUiChannel() {
    Close();
}

void TUiChannel::Queue(std::function<void()> call) {
    QMutexLocker lock(&FState->Lock);
    // Check and post share one lock, so no post reaches FOwner once Close has returned.
    if (FState->Closed)
        return;
    QMetaObject::invokeMethod(
        FOwner,
        [state = FState, call = std::move(call)] {
            if (!state->IsClosed())
                call();
        },
        Qt::QueuedConnection);
}

void TUiChannel::Synchronize(const std::function<void()>& call) {
    // Waiting here for its own queue would block this thread forever.
    if (UiThread::IsUiThread()) {
        call();
        return;
    }
    struct TWait {
        bool Done = false;
        std::exception_ptr Failure;
    };
    auto wait = std::make_shared<TWait>();
    QMutexLocker lock(&FState->Lock);
    if (FState->Closed)
        throw EAbort();
    // The call is held by reference: it runs only while this worker still waits for it, because the
    // channel closes on the user-interface thread, never while the call runs there.
    QMetaObject::invokeMethod(
        FOwner,
        [state = FState, wait, &call] {
            // After Close the worker may have left, and the reference to call with it.
            if (state->IsClosed())
                return;
            try {
                call();
            } catch (...) {
                wait->Failure = std::current_exception();
            }
            QMutexLocker done(&state->Lock);
            wait->Done = true;
            state->Changed.wakeAll();
        },
        Qt::QueuedConnection);
    // Changed also wakes for other workers' calls, so each worker checks its own Done.
    while (!wait->Done && !FState->Closed)
        FState->Changed.wait(&FState->Lock);
    // Done decides, not Closed: a call finished before Close still counts.
    if (!wait->Done)
        throw EAbort();
    lock.unlock();
    if (wait->Failure)
        std::rethrow_exception(wait->Failure);
}

void TUiChannel::Close() {
    QMutexLocker lock(&FState->Lock);
    FState->Closed = true;
    FState->Changed.wakeAll();
}
