/*
 * Maps record and switch-type names to and from the instrument's one-byte codes through a single
 * lookup string, where a character's code is one more than its place in it. Encoding folds upper
 * case to lower, keeps at most twelve codes and pads the rest with the filler; decoding drops
 * filler and unmarked codes.
 */
#include "CharacterCode.h"

#include <string_view>

namespace sim {

namespace {

// Code 1 + i is the character at place i; '_' marks codes without a character.
constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz123456789"
                                         "0____*#& ,___/-()";

std::uint8_t CodeOf(char c)
{
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Without this, find would return the first placeholder and give '_' the code 37.
    if (c == '_') return 0;
    const std::size_t at = kCharacters.find(c);
    return at == std::string_view::npos ? 0 : static_cast<std::uint8_t>(at + 1);
}

}  // namespace

TNameCodes EncodeName(const std::string& name)
{
    TNameCodes codes;
    codes.fill(kFillerCode);
    std::size_t at = 0;
    for (char c : name) {
        const std::uint8_t code = CodeOf(c);
        // Characters without a code are skipped without using a place, and those after the twelfth
        // coded one are dropped.
        if (code != 0 && at < kNameCodes) codes[at++] = code;
    }
    return codes;
}

std::string DecodeName(const TNameCodes& codes)
{
    std::string name;
    for (std::uint8_t code : codes)
        if (code >= 1 && code <= kCharacters.size() && kCharacters[code - 1u] != '_') name.push_back(kCharacters[code - 1u]);
    return name;
}

}  // namespace sim
