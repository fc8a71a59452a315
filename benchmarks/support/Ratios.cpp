#include "benchmarks/support/Ratios.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Prints as the console does and keeps the best time of every benchmark.
class BestTimes final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const double seconds = run.real_accumulated_time / double(run.iterations);
            auto [entry, inserted] = best.emplace(name, seconds);
            if (!inserted && seconds < entry->second)
                entry->second = seconds;
        }
    }

    std::map<std::string, double> best;
};

bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    return false;
}

} // namespace

int RunWithRatios(int argc, char** argv, std::initializer_list<TBenchRatio> ratios) {
#ifdef __GLIBC__
    // Freed memory stays with the process, so that each round measures the code under test rather
    // than the kernel handing the pages of the previous round's tree back and faulting them in again.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    if (!HasFlag(argc, argv, "--benchmark_repetitions"))
        args.push_back(repetitions.data());
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleaving.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nBest of the repetitions, measured time / reference time:\n");
    for (const TBenchRatio& ratio : ratios) {
        const auto measured = reporter.best.find(ratio.measured);
        const auto reference = reporter.best.find(ratio.reference);
        if (measured == reporter.best.end() || reference == reporter.best.end())
            continue;
        std::printf("  %-34s %8.3f ms  %-30s %8.3f ms  ratio %.2fx\n", ratio.measured, measured->second * 1e3,
                    ratio.reference, reference->second * 1e3, measured->second / reference->second);
    }
    return 0;
}
