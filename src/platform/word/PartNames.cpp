/*
 * Checks the names of a package's parts before they serve as relative paths, and folds names into
 * a case-insensitive key. A safe name is plain UTF-8 in non-empty segments, with no backslash,
 * drive letter, ".." or "." segment.
 */
#include "PartNames.h"

#include <cstdint>

namespace {

// C0 controls, DEL, and the C1 range 0x80 to 0x9F.
bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Valid UTF-8 in its shortest form holding no control character: an overlong "." (0xC0 0xAE) would
// read as a way up to a lenient decoder.
bool IsPlainUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        std::uint32_t code = lead;
        std::uint32_t smallest = 0;
        if (lead >= 0xF8) return false;  // no lead of UTF-8
        if (lead >= 0xF0) {
            more = 3;
            code = lead & 0x07u;
            smallest = 0x10000;
        } else if (lead >= 0xE0) {
            more = 2;
            code = lead & 0x0Fu;
            smallest = 0x800;
        } else if (lead >= 0xC0) {
            more = 1;
            code = lead & 0x1Fu;
            smallest = 0x80;
        } else if (lead >= 0x80) {
            return false;  // a continuation byte without its lead
        }
        // The sequence must fit in the bytes that are left, so a multi-byte lead as the last byte
        // fails here.
        if (more > text.size() - i - 1) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Example: 0xC0 0xAE decodes to 0x2E, below the 0x80 a two-byte form needs, so it is
        // refused; surrogates and values above 0x10FFFF fail as well.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || IsControl(code)) return false;
        i += 1 + more;
    }
    return true;
}

}  // namespace

bool IsSafePartName(std::string_view name)
{
    if (!name.empty() && name.back() == '/') name.remove_suffix(1);  // a folder entry
    if (name.empty() || !IsPlainUtf8(name)) return false;
    // Any ".." is refused, even inside a segment such as "a..b", not only as a segment of its own.
    if (name.find("..") != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (driveLetter) return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == ".") return false;  // also an absolute name: its first segment is empty
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string PartNameKey(std::string_view name)
{
    // Only ASCII letters are lowered; every byte of a multi-byte UTF-8 sequence is 0x80 or above,
    // so it passes through unchanged.
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}
