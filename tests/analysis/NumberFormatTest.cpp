/*
 * Tests the number-to-text helpers. One parameterised test checks FormatFixed against a table of
 * FixedCase rows, including halves that printf rounds differently, carries into a new digit and
 * negative zero. Plain tests check FormatFloat and FormatInt, which substitute a value into a
 * printf-like pattern, and TenthsText.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "analysis/NumberFormat.h"

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

// Lets gtest show a failing row as its value and decimals instead of the struct's raw bytes.
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.value << " with " << c.decimals << " decimals"; }

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, RoundsHalfAwayFromZeroAfterFifteenDigits)
{
    EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTest,
    ::testing::Values(FixedCase{5.255, 2, "5.26"},       // printf gives 5.25
                      FixedCase{5255 / 1000.0, 2, "5.26"},
                      FixedCase{0.125, 2, "0.13"},       // printf gives 0.12 (half to even)
                      FixedCase{2.675, 2, "2.68"},
                      FixedCase{-2.675, 2, "-2.68"},
                      FixedCase{1.05, 1, "1.1"},
                      FixedCase{0.05, 1, "0.1"},
                      FixedCase{12345.0 / 10, 1, "1234.5"},
                      FixedCase{-30.0, 1, "-30.0"},
                      FixedCase{0.0, 1, "0.0"},
                      FixedCase{-0.04, 1, "0.0"},        // no "-0.0"
                      FixedCase{-0.05, 1, "-0.1"},
                      FixedCase{9.995, 2, "10.00"},      // carry into a new digit
                      FixedCase{99.96, 1, "100.0"},
                      FixedCase{0.004, 2, "0.00"},
                      FixedCase{0.005, 2, "0.01"},       // rounding at the first significant digit
                      FixedCase{0.0004, 2, "0.00"},
                      FixedCase{3.4560000896453857, 2, "3.46"},  // a single-precision speed
                      FixedCase{263.0, 0, "263"},
                      FixedCase{1e20, 1, "100000000000000000000.0"},
                      FixedCase{123456789.123456789, 3, "123456789.123"},
                      FixedCase{0.30000000000000004, 17, "0.30000000000000000"}),
    // The number of the case and the text it gives: "Case3_2p68".
    [](const auto& info) {
        std::string name = "Case" + std::to_string(info.index) + "_";
        // gtest test names allow only letters, digits and underscores, so '.' becomes 'p' and '-'
        // becomes 'm'; row 4 (-2.675, text "-2.68") is named "Case4_m2p68".
        for (const char c : std::string(info.param.text)) name += c == '.' ? 'p' : c == '-' ? 'm' : c;
        return name;
    });

TEST(FormatPatterns, FloatConversionsAndSurroundingText)
{
    EXPECT_EQ(FormatFloat("%f", 3.456), "3.46");  // "%f" means two decimals
    EXPECT_EQ(FormatFloat("%.1f", 12.25), "12.3");
    EXPECT_EQ(FormatFloat("%.1fmm", 1.25), "1.3mm");
    EXPECT_EQ(FormatFloat("%.2fm/s", -0.125), "-0.13m/s");
    // "%%" gives a literal percent sign, and 49.5 with no decimals rounds away from zero to 50.
    EXPECT_EQ(FormatFloat("%.0f%%", 49.5), "50%");
    EXPECT_EQ(FormatFloat("no conversion", 1.0), "no conversion");
    // A conversion that does not suit the value's type leaves the pattern unchanged.
    EXPECT_EQ(FormatFloat("%d", 1.0), "%d");
}

TEST(FormatPatterns, IntegerConversions)
{
    EXPECT_EQ(FormatInt("%d", 263), "263");
    EXPECT_EQ(FormatInt("%dV", -5), "-5V");
    // The most negative 64-bit value has no positive counterpart, so negating it to print the
    // digits would overflow.
    EXPECT_EQ(FormatInt("%d", INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(FormatInt("%f", 1), "%f");
}

TEST(FormatPatterns, Tenths)
{
    // The integer counts tenths: 1234 gives "123.4", and a value below ten gets a leading "0.".
    EXPECT_EQ(TenthsText(1234), "123.4");
    EXPECT_EQ(TenthsText(-3000), "-300.0");
    EXPECT_EQ(TenthsText(1), "0.1");
    EXPECT_EQ(TenthsText(0), "0.0");
}
