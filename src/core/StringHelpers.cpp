/*
 * Byte-level helpers for paths and for cutting strings by count.
 */
#include "StringHelpers.h"

#include <algorithm>

std::string AddBackslash(const std::string& s)
{
    if (s.empty() || s.back() == '/') return s;
    return s + '/';
}

std::string RightStr(const std::string& s, int n)
{
    if (n <= 0) return {};
    const std::size_t count = std::min(static_cast<std::size_t>(n), s.size());
    return s.substr(s.size() - count);
}

std::string LeftStr(const std::string& s, int n)
{
    if (n <= 0) return {};
    // substr clamps a count past the end, so "ab" with N 5 gives "ab" without a min.
    return s.substr(0, static_cast<std::size_t>(n));
}
