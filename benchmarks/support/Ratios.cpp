/*
 * Runs the registered benchmarks with repetitions and prints how each measured one compares with
 * its reference. RunWithRatios() adds default options where the command line has none, and the
 * reporter collects the time per iteration of each repetition while the console output goes on as
 * usual. After the run the collected times are reduced to a best and a median per name, and the
 * pairs are printed once for each.
 */
#include "benchmarks/support/Ratios.h"

#include <algorithm>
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

// Prints as the console does and keeps the time of every repetition of every benchmark.
class RepetitionTimes final : public benchmark::ConsoleReporter {
public:
    // May be called many times in a run, so the times are appended under the benchmark's name.
    // Failed runs and the aggregates computed by the library (mean, median, deviation) are
    // skipped, as they would count as extra repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // Put together from function and arguments only, as in "Insert/rows:1000". Other parts
            // of the full name, such as the minimum time, are left out, so that the names in the
            // pairs needn't carry them.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            // The accumulated time covers all iterations of the repetition; the division gives
            // seconds per iteration.
            times[name].push_back(run.real_accumulated_time / double(run.iterations));
        }
    }

    // The name must have been recorded, as at() throws for an unknown one; the printing code
    // checks this first.
    double best(const std::string& name) const {
        const std::vector<double>& all = times.at(name);
        return *std::min_element(all.begin(), all.end());
    }
    // Works on a copy, because nth_element() reorders it. With 5 times the element at index 2 is
    // the median. With 4, say 4, 1, 3, 2, index 2 holds 3 and the largest of those before it is 2,
    // which gives 2.5.
    double median(const std::string& name) const {
        std::vector<double> all = times.at(name);
        const auto middle = all.begin() + std::ptrdiff_t(all.size() / 2);
        std::nth_element(all.begin(), middle, all.end());
        if (all.size() % 2 != 0)
            return *middle;
        return (*middle + *std::max_element(all.begin(), middle)) / 2;
    }

    std::map<std::string, std::vector<double>> times;
};

// Compares the beginning of each argument, so "--benchmark_repetitions" also finds
// "--benchmark_repetitions=3". The program's name at index 0 is skipped.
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
    // Asks for 256 MiB more than needed each time the heap grows, so that it grows in few steps.
    mallopt(M_TOP_PAD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
    std::vector<char*> args(argv, argv + argc);
    // Named variables rather than literals, since the argument list holds writable pointers into
    // them; they must live until the library has parsed it.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    if (!HasFlag(argc, argv, "--benchmark_repetitions"))
        args.push_back(repetitions.data());
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleaving.data());
    int count = int(args.size());
    // Takes the options it knows out of the list and lowers count to match. What remains is
    // unknown, and the program then stops with 1 before measuring anything.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RepetitionTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Receives the reduction to use, best or median, as a pointer to a member function, so that
    // both tables share one layout.
    const auto print = [&](const char* title, double (RepetitionTimes::*time)(const std::string&) const) {
        std::printf("\n%s of the repetitions, measured time / reference time:\n", title);
        for (const TBenchRatio& ratio : ratios) {
            // A benchmark left out by a filter, or one that failed, has no times; its pair is
            // skipped.
            if (!reporter.times.contains(ratio.measured) || !reporter.times.contains(ratio.reference))
                continue;
            const double measured = (reporter.*time)(ratio.measured);
            const double reference = (reporter.*time)(ratio.reference);
            // Times are kept in seconds and shown in milliseconds. A ratio below 1 means the
            // measured one is faster: 20 ms against 50 ms prints 0.40x.
            std::printf("  %-34s %8.3f ms  %-30s %8.3f ms  ratio %.2fx\n", ratio.measured, measured * 1e3,
                        ratio.reference, reference * 1e3, measured / reference);
        }
    };
    print("Best", &RepetitionTimes::best);
    print("Median", &RepetitionTimes::median);
    return 0;
}
