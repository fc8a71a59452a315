/*
 * Checks AppendFixed, which adds a number with a fixed count of decimals to a string, first
 * against literal texts and then against FormatFloat over 20000 pseudo-random values.
 */
#include "platform/text/NumberText.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QString Fixed(double value, int decimals, QChar separator = '.') {
    // The text starts non-empty, so a call that replaced it instead of appending would lose its
    // first digit to mid(1).
    QString text = "x";
    AppendFixed(text, value, decimals, separator);
    return text.mid(1);
}

} // namespace

TEST(AppendFixed, WritesLikeTheFixedPattern) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{3, 2, "3.00"},
                 {-1234.567, 2, "-1234.57"},
                 {2.675, 2, "2.68"},
                 {1.005, 2, "1.01"},
                 {0.005, 2, "0.01"},
                 {-0.004, 2, "0.00"},
                 {0, 0, "0"},
                 {99.995, 2, "100.00"},
                 {9.5, 0, "10"},
                 {0.0001, 3, "0.000"},
                 {1e17, 1, "100000000000000000.0"},
                 {1e18, 2, "1E18"},
                 {NAN, 2, "NAN"},
                 {-INFINITY, 2, "-INF"}};
    for (const auto& c : cases)
        EXPECT_EQ(Fixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(Fixed(-2.5, 1, ','), "-2,5");
}

TEST(AppendFixed, AgreesWithFormatFloatOverManyMagnitudes) {
    // A constant seed draws the same values on each run, so a failure repeats.
    QRandomGenerator random(3);
    TFormatSettings settings = TFormatSettings::Invariant();
    for (int i = 0; i < 20000; ++i) {
        // bounded() excludes its upper end, so magnitudes stay within 0.5 * 10^16, below the 1e18
        // that turns to exponent form above.
        const double value = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-6, 17));
        const int decimals = random.bounded(0, 5);
        const QString pattern = decimals ? "0." + QString(decimals, '0') : "0";
        ASSERT_EQ(Fixed(value, decimals), FormatFloat(pattern, value, settings)) << value << " " << decimals;
    }
}
