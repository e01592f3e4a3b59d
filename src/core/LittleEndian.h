#pragma once
// Little-endian fields of the binary files (.ruv, .switch), whatever the host's byte order.

#include <cstdint>
#include <string>

inline void AppendByte(std::string& out, std::uint8_t value) { out += static_cast<char>(value); }

inline void AppendInt32(std::string& out, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

inline std::int32_t Int32At(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                     std::uint32_t{p[3]} << 24);
}
