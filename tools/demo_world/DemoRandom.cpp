/*
 * Advances one 64-bit state by a fixed step and mixes it into numbers, ranges and digits, so the
 * order of calls decides every result.
 */
#include "tools/demo_world/DemoRandom.h"

// splitmix64: small, fast and fully specified.
std::uint64_t TDemoRandom::Next() {
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int TDemoRandom::Range(int low, int high) {
    // Returns without drawing, so the state does not move.
    if (high <= low)
        return low;
    const auto span = std::uint64_t(high - low) + 1;
    return low + int(Next() % span);
}

QString TDemoRandom::Digits(int count) {
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text += QChar('0' + Range(0, 9));
    return text;
}
