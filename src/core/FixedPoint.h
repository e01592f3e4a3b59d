#pragma once

#include <cstdint>
#include <string>

// Reads a decimal text as Result / Scale: digits and points from the start ("." marks the fraction,
// further points are passed over), the first other character ends it. "12.5" gives 125 with Scale 10,
// "7" gives 7 with Scale 1. Digits beyond what 32 bits hold never overflow: fraction digits that no
// longer fit are dropped (the value loses precision, not size), and a whole part too large for 32 bits
// gives the largest value with Scale 1.
std::int32_t ParseFixedPoint(const std::string& s, std::int32_t& scale);
