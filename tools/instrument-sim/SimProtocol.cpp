/*
 * Frame helpers of the line protocol: an 8-bit wrapping sum, short frames of code, count, data and
 * sum, and hex text for log lines.
 */
#include "SimProtocol.h"

#include <algorithm>
#include <cstdio>

namespace sim {

std::uint8_t Sum(std::span<const std::uint8_t> bytes)
{
    std::uint8_t sum = 0;
    // Wraps modulo 256, so bytes F0 20 sum to 10.
    for (std::uint8_t byte : bytes) sum = static_cast<std::uint8_t>(sum + byte);
    return sum;
}

void AppendSum(TSimBytes& frame) { frame.push_back(Sum(frame)); }

TSimBytes ShortFrame(std::uint8_t code, std::initializer_list<std::uint8_t> data)
{
    // Sized, then copied: g++ 12 warns falsely of writing out of bounds on an insert here.
    TSimBytes frame(2 + data.size());
    frame[0] = code;
    frame[1] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), frame.begin() + 2);
    // The sum also covers the code and the count, so ShortFrame(0x1E, {1}) gives 1E 01 01 20.
    AppendSum(frame);
    return frame;
}

std::string HexText(std::span<const std::uint8_t> bytes)
{
    std::string text;
    char digits[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    return text;
}

}  // namespace sim
