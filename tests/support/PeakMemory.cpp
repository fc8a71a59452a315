/*
 * Polls the resident size about every two milliseconds and keeps the highest value beside the
 * starting one.
 */
#include "tests/support/PeakMemory.h"

#include <chrono>
#include <fstream>
#include <unistd.h>

TPeakMemory::TPeakMemory() : FBaseline(Resident()), FPeak(FBaseline) {
    FSampler = std::thread([this] {
        while (!FStop) {
            const qint64 now = Resident();
            if (now > FPeak)
                FPeak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

TPeakMemory::~TPeakMemory() {
    FStop = true;
    FSampler.join();
}

qint64 TPeakMemory::Growth() const {
    // Reads once more, since memory may have risen after the last sample.
    return qMax<qint64>(FPeak, Resident()) - FBaseline;
}

qint64 TPeakMemory::Resident() {
    std::ifstream statm("/proc/self/statm");
    qint64 size = 0, resident = 0;
    // The second field of statm counts resident pages, not bytes.
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
