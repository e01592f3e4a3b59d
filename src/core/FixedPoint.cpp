/*
 * Digits build one integer, and Scale gains a factor of ten per fraction digit kept: "3.14" gives
 * 314, Scale 100.
 */
#include "FixedPoint.h"

#include <limits>

std::int32_t ParseFixedPoint(const std::string& s, std::int32_t& scale)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    scale = 1;
    std::int32_t result = 0;
    bool pointSeen = false;
    bool fractionCut = false;  // once a fraction digit is dropped, all later ones are too
    for (char c : s) {
        if (c == '.') {
            pointSeen = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // A digit fits while result*10+digit stays in 32 bits. For example, 214748364 takes 7 but
        // not 8, since (2147483647-8)/10 is 214748363.
        const bool fits = !fractionCut && result <= (kMax - digit) / 10 && (!pointSeen || scale <= kMax / 10);
        if (fits) {
            result = result * 10 + digit;
            if (pointSeen) scale *= 10;
        } else if (pointSeen) {
            fractionCut = true;
        } else {
            scale = 1;
            return kMax;
        }
    }
    return result;
}
