#pragma once
// A seeded random source whose sequence is the same on every machine and compiler (the standard
// library's distributions are not), so one seed always yields the same demo world. One owner thread.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class TDemoRandom final {
public:
    explicit TDemoRandom(std::uint64_t seed) : FState(seed) {}

    std::uint64_t Next();
    // A whole number from low to high, both included.
    int Range(int low, int high);
    // True with the given chance, from 0 to 100 percent.
    bool Chance(int percent) { return Range(1, 100) <= percent; }
    QString Pick(const QStringList& items) { return items.at(Range(0, int(items.size()) - 1)); }
    template <class T> const T& Pick(std::span<const T> items) {
        return items[Range(0, int(items.size()) - 1)];
    }
    // Text of that many decimal digits, leading zeros allowed.
    QString Digits(int count);

private:
    std::uint64_t FState;
};
