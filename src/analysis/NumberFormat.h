#pragma once
// Number texts as the instrument's users have always seen them in result tables and reports: the value
// is first written to 15 significant digits (what a double holds reliably), then rounded half away from
// zero at the last decimal shown. So 5.255 shows "5.26" in "%.2f" (C's printf would print 5.25, the
// binary value being 5.25499...), and 0.125 shows "0.13". "%f" without a precision gives two decimals.
// A value that rounds to zero carries no minus sign.

#include <cstdint>
#include <string>
#include <string_view>

// Value with exactly Decimals decimals (0..18).
std::string FormatFixed(double Value, int Decimals);

// Pattern with one "%f" / "%.Nf" conversion and any text around it ("%.1fmm", "%.2fA"); "%%" is a
// percent sign. A pattern without that conversion comes back as plain text.
std::string FormatFloat(std::string_view Pattern, double Value);

// Pattern with one "%d" conversion ("%dV").
std::string FormatInt(std::string_view Pattern, std::int64_t Value);

// A count of tenths with one decimal: a time in samples (0.1 ms) as milliseconds, a travel in tenths of
// a millimetre as millimetres. 1234 -> "123.4".
inline std::string TenthsText(std::int64_t Tenths) { return FormatFixed(static_cast<double>(Tenths) / 10.0, 1); }
