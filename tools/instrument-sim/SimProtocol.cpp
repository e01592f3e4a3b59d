#include "SimProtocol.h"

#include <cstdio>

namespace sim {

std::uint8_t Sum(std::span<const std::uint8_t> bytes)
{
    std::uint8_t sum = 0;
    for (std::uint8_t byte : bytes) sum = static_cast<std::uint8_t>(sum + byte);
    return sum;
}

void AppendSum(TSimBytes& frame) { frame.push_back(Sum(frame)); }

TSimBytes ShortFrame(std::uint8_t code, std::initializer_list<std::uint8_t> data)
{
    TSimBytes frame{code, static_cast<std::uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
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
