#pragma once
// The common main of the benchmark programs: every figure is repeated with the benchmarks run in
// an interleaved random order, and each measured figure is printed beside its named reference as
// a ratio of times: of the best repetitions, and of the median ones.

#include <initializer_list>

struct TBenchRatio {
    const char* measured;  // a benchmark's name, with its arguments if it has any ("Insert/rows:1000")
    const char* reference; // the benchmark it is compared with
};

int RunWithRatios(int argc, char** argv, std::initializer_list<TBenchRatio> ratios);
