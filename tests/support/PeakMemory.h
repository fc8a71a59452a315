#pragma once
// Watches the process's resident memory on a thread of its own while it lives, so a test can tell how
// far an operation made it grow at its worst. Created and read on one thread.

#include <QtGlobal>
#include <atomic>
#include <thread>

class TPeakMemory final {
public:
    TPeakMemory();
    ~TPeakMemory();
    TPeakMemory(const TPeakMemory&) = delete;
    TPeakMemory& operator=(const TPeakMemory&) = delete;

    // The largest resident size seen above the one at construction, in bytes.
    qint64 Growth() const;

    static qint64 Resident();

private:
    const qint64 FBaseline;
    std::atomic<qint64> FPeak;
    std::atomic<bool> FStop{false};
    std::thread FSampler;
};
