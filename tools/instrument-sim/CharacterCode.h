#pragma once
// The instrument's own character code for the names of stored records and switch types: one byte a
// character, twelve to a name, unused places filled with the code 46.

#include <array>
#include <cstdint>
#include <string>

namespace sim {

inline constexpr std::size_t kNameCodes = 12;
inline constexpr std::uint8_t kFillerCode = 46;

using TNameCodes = std::array<std::uint8_t, kNameCodes>;

// Letters (either case) 1..26, '1'..'9' 27..35, '0' 36, '*' 41, '#' 42, '&' 43, blank 44, ',' 45,
// '/' 49, '-' 50, '(' 51, ')' 52; other characters have no code and are left out.
TNameCodes EncodeName(const std::string& name);

// The characters of the codes, letters in lower case; the filler and unknown codes give nothing.
std::string DecodeName(const TNameCodes& codes);

}  // namespace sim
