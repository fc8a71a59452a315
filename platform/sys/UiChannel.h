#pragma once
// The hand-over of a worker's calls to the user-interface thread on behalf of an owner that lives
// there, so that the owner can stop and wait for its workers without serving them: once Close has
// run, a call not yet run is dropped and a worker waiting in Synchronize is released with EAbort.
// Queue and Synchronize from any thread; Close on the user-interface thread, before the owner waits
// for its workers.

#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;

class TUiChannel final {
public:
    explicit TUiChannel(QObject* owner);
    ~TUiChannel();
    Q_DISABLE_COPY_MOVE(TUiChannel)

    // Puts the call in the owner's queue and returns at once: for what only shows progress.
    void Queue(std::function<void()> call);
    // Runs the call on the user-interface thread and waits for it (at once when already there): for
    // what must be done, or must come back, before the worker goes on. The call's exception is raised
    // again here; after Close, EAbort.
    void Synchronize(const std::function<void()>& call);
    void Close();

private:
    struct TState;
    QObject* FOwner;
    std::shared_ptr<TState> FState;
};
