#pragma once
// Checks of the program's own rules that log and recover instead of crashing a touch app in a rep's
// hand: a failed check writes what failed with its file and line to the log and tells the observer
// (the tests turn it into a failure of the running test); the caller goes on. Any thread.

#include <QString>
#include <functional>

namespace SoftAssert {

using TObserver = std::function<void(const char* file, int line, const QString& message)>;

// Replaces the observer of failed checks and gives back the one it replaces; with an empty one the
// log alone hears of them.
TObserver SetObserver(TObserver observer);

// Logs the failed check and tells the observer; false, for the caller's own way out.
bool Fail(const char* file, int line, const QString& message);

} // namespace SoftAssert

// True when the condition holds; else logs it, with `detail` (a QString), and gives false.
#define SOFT_ASSERT(condition, detail)                                                                        \
    ((condition) ? true : SoftAssert::Fail(__FILE__, __LINE__, QStringLiteral(#condition) + ": " + (detail)))
