#pragma once
// Hand-over of work to the user-interface thread and to the thread pool.
// Any thread may call these.

#include <functional>

namespace UiThread {

// Runs the call on the user-interface thread and waits for it (runs it at once when
// already there). An exception the call raises is raised again in the caller.
void Synchronize(const std::function<void()>& call);

// Puts the call in the user-interface thread's queue and returns at once.
void Queue(std::function<void()> call);

// Runs the call on a thread of the shared pool and returns at once.
void RunInPool(std::function<void()> call);

bool IsUiThread();

} // namespace UiThread
