/*
 * Scrambles and unscrambles the stored lock password one byte at a time. It also passes registry
 * string reads and writes on to the platform registry layer, with one flag choosing the direction.
 */
#include "Password.h"

#include <algorithm>
#include <cstdint>

#include "platform/Registry.h"

namespace {

template <typename Change>
void ChangeBytes(std::string& text, int len, Change change)
{
    // A Len of zero or less changes nothing, and a Len past the end stops at size(), so no byte
    // beyond the text is touched.
    const std::size_t count = len <= 0 ? 0 : std::min(static_cast<std::size_t>(len), text.size());
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char>(change(static_cast<std::uint8_t>(text[i])));
}

}  // namespace

void EncodePassword(std::string& text, int len)
{
    // For example, '6' (0x36) xor 0x11 is 0x27, and minus 1 gives 0x26. The cast wraps 0x11 to
    // 0x00 - 1, which is 0xFF.
    ChangeBytes(text, len, [](std::uint8_t b) { return static_cast<std::uint8_t>((b ^ 0x11) - 1); });
}

void DecodePassword(std::string& text, int len)
{
    ChangeBytes(text, len, [](std::uint8_t b) { return static_cast<std::uint8_t>((b + 1) ^ 0x11); });
}

bool RegStringValue(const std::string& key, const std::string& name, std::string& value, bool write)
{
    return write ? RegistryWriteString(key, name, value) : RegistryReadString(key, name, value);
}
