/*
 * Formats doubles as fixed-point text by printing 15 significant digits with snprintf "%e" and
 * then rounding that digit string in decimal. FormatFloat and FormatInt find the first conversion
 * in a pattern, read any precision, and splice the formatted number back in through Substitute.
 * Substitute also turns every "%%" into '%'. A pattern with no usable conversion comes back with
 * only the "%%" collapsed.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSignificantDigits = 15;

// Replaces the one conversion of Pattern (from the '%' at Start up to and including End) by Text, and
// every "%%" by '%'.
std::string Substitute(std::string_view Pattern, std::size_t Start, std::size_t End, const std::string& Text)
{
    std::string out;
    for (std::size_t i = 0; i < Pattern.size(); ++i) {
        // Callers pass Start = Pattern.size() to replace nothing and only collapse "%%".
        if (i == Start) {
            out += Text;
            i = End;
        } else if (Pattern[i] == '%' && i + 1 < Pattern.size() && Pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += Pattern[i];
        }
    }
    return out;
}

// Position of the first conversion '%' (not "%%"), or npos.
std::size_t FindConversion(std::string_view Pattern)
{
    // A lone '%' in the last position is not a conversion.
    for (std::size_t i = 0; i + 1 < Pattern.size(); ++i) {
        if (Pattern[i] != '%') continue;
        if (Pattern[i + 1] != '%') return i;
        ++i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string FormatFixed(double Value, int Decimals)
{
    Decimals = std::clamp(Decimals, 0, 18);
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";

    // 15 significant digits d0.d1..d14 and the decimal exponent of d0.
    char buf[40];
    // Example: 5.255 prints "5.25500000000000e+00", which gives digits "525500000000000" and
    // exponent 0.
    std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, std::fabs(Value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int exponent = std::atoi(p + 1);

    // Keep the digits down to 10^-Decimals and round half away from zero at the first dropped one.
    const int kept = exponent + 1 + Decimals;
    if (kept < static_cast<int>(digits.size())) {
        // Example: with 2 decimals, kept = 3 and digits[3] = '5', so the kept digits "525" round
        // up to "526", shown as "5.26". A negative kept, as for 0.0004, leaves no digits and gives
        // "0.00".
        const bool up = kept >= 0 && digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(std::max(kept, 0)));
        if (up) {
            int i = kept - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                // Example: 9.996 with 2 decimals turns "999" into "000". A '1' is then prepended
                // and the exponent rises to 1, giving "10.00".
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Digit j stands for 10^(exponent - j); lay them out from 10^max(exponent,0) down to 10^-Decimals.
    auto digitAt = [&](int power) {
        const int j = exponent - power;
        return j >= 0 && j < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(j)] : '0';
    };
    std::string text;
    for (int power = std::max(exponent, 0); power >= 0; --power) text += digitAt(power);
    if (Decimals > 0) {
        text += '.';
        for (int power = -1; power >= -Decimals; --power) text += digitAt(power);
    }
    // A result of only zeros gets no minus sign, so -0.001 shows "0.00".
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return Value < 0 && !zero ? "-" + text : text;
}

std::string FormatFloat(std::string_view Pattern, double Value)
{
    const std::size_t start = FindConversion(Pattern);
    if (start == std::string_view::npos) return Substitute(Pattern, Pattern.size(), Pattern.size(), "");
    std::size_t i = start + 1;
    // A bare "%f" gives two decimals.
    int decimals = 2;
    if (i < Pattern.size() && Pattern[i] == '.') {
        decimals = 0;
        for (++i; i < Pattern.size() && Pattern[i] >= '0' && Pattern[i] <= '9'; ++i)
            decimals = std::min(decimals * 10 + (Pattern[i] - '0'), 18);
    }
    // Any other character after the precision leaves the pattern as plain text.
    if (i >= Pattern.size() || (Pattern[i] != 'f' && Pattern[i] != 'F'))
        return Substitute(Pattern, Pattern.size(), Pattern.size(), "");
    return Substitute(Pattern, start, i, FormatFixed(Value, decimals));
}

std::string FormatInt(std::string_view Pattern, std::int64_t Value)
{
    const std::size_t start = FindConversion(Pattern);
    // Only a bare "%d" is accepted; flags or widths such as "%5d" are not.
    if (start == std::string_view::npos || Pattern[start + 1] != 'd')
        return Substitute(Pattern, Pattern.size(), Pattern.size(), "");
    return Substitute(Pattern, start, start + 1, std::to_string(Value));
}
