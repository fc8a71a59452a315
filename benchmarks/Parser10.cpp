// Cost of compiling and of evaluating a formula, beside the same arithmetic written in C++.

#include "library/fmx/Parser10.h"
#include "benchmarks/support/Ratios.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

const QString Formula = QStringLiteral("2*X+SIN(T/2)-MAX(X,T)^2/(1+ABS(T))");

void Parse(benchmark::State& state) {
    TParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.ParseExpression(Formula));
}

void Evaluate(benchmark::State& state) {
    TParser parser;
    parser.ParseExpression(Formula);
    const PParserFloat x = parser.SetVariable("X", 0);
    for (auto _ : state) {
        *x += 0.5;
        benchmark::DoNotOptimize(parser.Value());
    }
}

// Reference: the same formula compiled by the C++ compiler.
void NativeReference(benchmark::State& state) {
    double x = 0, t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        x += 0.5;
        const double m = std::max(x, t);
        benchmark::DoNotOptimize(2 * x + std::sin(t / 2) - m * m / (1 + std::fabs(t)));
    }
}

} // namespace

BENCHMARK(Parse)->MinTime(0.5);
BENCHMARK(Evaluate)->MinTime(0.5);
BENCHMARK(NativeReference)->MinTime(0.5);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"Evaluate", "NativeReference"}});
}
