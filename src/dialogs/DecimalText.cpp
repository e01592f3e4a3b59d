/*
 * Holds a typed number as a sign and two digit strings and never goes through floating point for
 * bounds or rounding. Bounds compare digit by digit, and rounding looks at the digits as written.
 * Only DecimalValue converts to double.
 */
#include "DecimalText.h"

#include <charconv>
#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TDecimal Bound(std::string_view text)
{
    const std::optional<TDecimal> bound = ReadDecimal(text);
    if (!bound) std::abort();  // the bounds are the program's own literals
    return *bound;
}

// Magnitudes only.
int CompareMagnitude(const TDecimal& a, const TDecimal& b)
{
    // Whole parts carry no leading zeros, so more digits means a larger magnitude. At equal length
    // a string compare is numeric order.
    if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = a.whole.compare(b.whole); c != 0) return c < 0 ? -1 : 1;
    // Fractions carry no trailing zeros, so a plain compare orders them: "25" < "5" is 0.25 < 0.5,
    // and "5" < "55" is 0.5 < 0.55.
    if (const int c = a.fraction.compare(b.fraction); c != 0) return c < 0 ? -1 : 1;
    return 0;
}

}  // namespace

std::optional<TDecimal> ReadDecimal(std::string_view text)
{
    TDecimal n;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        n.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        for (const char c : s)
            if (!IsDigit(c)) return false;
        return true;
    };
    // A lone sign or a lone "." has no digits and is refused. "12." and ".5" pass with one part
    // empty.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!allDigits(whole) || !allDigits(fraction)) return std::nullopt;
    // For all zeros, find_first_not_of gives npos, and the min turns it into the size, so "000"
    // leaves an empty whole.
    n.whole = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    // For all zeros, find_last_not_of gives npos, and npos + 1 wraps to 0, so "000" leaves an
    // empty fraction.
    n.fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
    if (n.whole.empty() && n.fraction.empty()) n.negative = false;  // "-0" is 0
    return n;
}

int CompareDecimal(const TDecimal& a, const TDecimal& b)
{
    // Any negative is below any non-negative. Between two negatives the larger magnitude is the
    // smaller number, hence the flip.
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int magnitude = CompareMagnitude(a, b);
    return a.negative ? -magnitude : magnitude;
}

bool InRange(const TDecimal& n, std::string_view low, std::string_view high)
{
    return CompareDecimal(n, Bound(low)) >= 0 && CompareDecimal(n, Bound(high)) <= 0;
}

std::int32_t RoundTimes(const TDecimal& n, int factor)
{
    std::string whole = n.whole;
    std::string fraction = n.fraction;
    // Factor 10 moves one fraction digit into the whole part, or a "0" when there is none. For
    // example, 12.35 becomes whole "123" and fraction "5".
    for (; factor > 1; factor /= 10) {
        whole += fraction.empty() ? '0' : fraction.front();
        if (!fraction.empty()) fraction.erase(0, 1);
    }
    std::int64_t value = 0;
    for (const char c : whole) value = value * 10 + (c - '0');
    // Against one half: the first fraction digit decides, a 5 alone is a tie.
    const int half = fraction.empty() ? -1 : fraction.front() < '5' ? -1 : fraction.front() > '5' || fraction.size() > 1 ? 1 : 0;
    // Continuing the example, fraction "5" alone is a tie, and 123 is odd, so the result is 124.
    // For 0.25 the whole becomes "2", also a tie, and 2 stays.
    if (half > 0 || (half == 0 && value % 2 == 1)) ++value;
    // Rounding works on the magnitude and the sign comes back after, so -2.5 with factor 1 gives
    // -2, mirroring 2.5.
    return static_cast<std::int32_t>(n.negative ? -value : value);
}

double DecimalValue(const TDecimal& n)
{
    // Empty parts are filled with "0" so the text always has digits on both sides of the point.
    // Zero reads as "0.0".
    const std::string text = (n.negative ? "-" : "") + (n.whole.empty() ? std::string("0") : n.whole) + "." +
                             (n.fraction.empty() ? std::string("0") : n.fraction);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
