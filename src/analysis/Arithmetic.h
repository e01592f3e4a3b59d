#pragma once
// The instrument's figures were always computed with the PC's default floating-point rounding (half to
// even) and 32-bit signed integer products; users compare our figures with those, so we keep both.

#include <cmath>
#include <cstdint>
#include <limits>

// Nearest integer, a half going to the even neighbour; saturates instead of overflowing.
inline std::int32_t RoundHalfEven(long double x)
{
    if (std::isnan(x)) return 0;
    const long double r = std::nearbyint(x);  // the default rounding mode is to nearest, ties to even
    if (r >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// Product of two 32-bit integers as a 32-bit signed register holds it (wrapping, never undefined).
inline std::int32_t Mul32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) * b));
}

// Sum and difference of two 32-bit integers as a 32-bit signed register holds them.
inline std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t Sub32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
