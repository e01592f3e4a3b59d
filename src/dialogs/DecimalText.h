#pragma once
// Numbers typed into the set-up edits, read exactly as typed: "999.9" is no more and no less than
// 999.9, so bounds compare as the operator reads them and halves round as written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TDecimal {
    bool negative = false;
    std::string whole;     // digits before the point, no leading zeros
    std::string fraction;  // digits after it, no trailing zeros
};

// The whole text as a decimal number: an optional sign, digits with at most one point, at least one
// digit ("12", "12.", ".5", "-0.25"); anything else (blanks, exponents, a second point) gives none.
std::optional<TDecimal> ReadDecimal(std::string_view text);

// -1, 0 or 1 as A is below, equal to or above B.
int CompareDecimal(const TDecimal& a, const TDecimal& b);

// Whether Low <= N <= High, the bounds written as decimal texts ("0.1", "12.0").
bool InRange(const TDecimal& n, std::string_view low, std::string_view high);

// N times Factor (1 or 10) rounded to the nearest integer, a half going to the even neighbour. For
// numbers of a field's range (a magnitude far below 2^31).
std::int32_t RoundTimes(const TDecimal& n, int factor);

// N as a floating-point number, for computations that are not bounds.
double DecimalValue(const TDecimal& n);
