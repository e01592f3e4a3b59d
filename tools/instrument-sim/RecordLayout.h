#pragma once
// Part 0 ('K') of a test record kept in the instrument, 3192 bytes, as the instrument lays it out:
//   0         'K'
//   2k + 3    name code k = 0..11 (the second byte of each two-byte slot)
//   27 .. 117 the 46 parameters of the record's set-up, one in the second byte of each slot, in the
//             order of the table in RecordLayout.cpp
//   119       twelve contact blocks of 256 bytes (A1..C4): 64 entries of position (low byte first),
//             value, spare; an entry repeating the position before it ends the list
//   3191      the sum of bytes 0 .. 3190
// The other bytes are spare; the instrument leaves them 0.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SimProtocol.h"

namespace sim {

inline constexpr std::size_t kRecordHeaderSize = 3192;
inline constexpr std::size_t kRecordParameterCount = 46;

struct TParameterSlot {
    std::size_t offset;
    const char* field;  // the name the program's settings record gives the value
};

// The parameters in slot order.
const std::array<TParameterSlot, kRecordParameterCount>& RecordParameterSlots();

// The set-up of a record, by field name; a field not named holds 0.
using TRecordValues = std::map<std::string, std::uint8_t>;

// Part 0 of a record. Throws std::invalid_argument when Values names a field part 0 does not hold.
TSimBytes BuildRecordHeader(const std::string& name, const TRecordValues& values,
                            const std::array<std::vector<std::uint8_t>, 12>& contacts);

// The 256-byte block of one contact channel: a new entry at each change of the sample, at most 63
// runs (the last one then holds to the end), closed by an entry that repeats the last position.
std::array<std::uint8_t, 256> ContactRunBlock(const std::vector<std::uint8_t>& samples);

}  // namespace sim
