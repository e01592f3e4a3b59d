#include "RecordFileName.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/StringHelpers.h"
#include "core/TestFile.h"

namespace {

std::string SafeName(const std::string& name)
{
    std::string safe;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            safe.push_back('-');
        else if (byte >= 0x20 && byte != 0x7F)
            safe.push_back(c);
    }
    const auto first = safe.find_first_not_of(". ");
    if (first == std::string::npos) return {};
    const auto last = safe.find_last_not_of(' ');
    return safe.substr(first, last - first + 1);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The longest file name the file system takes, in bytes (NAME_MAX of Linux file systems).
constexpr std::size_t kNameMaxBytes = 255;

// Base, then Tail: the base cut so that the whole stays within kNameMaxBytes, never inside a UTF-8
// character.
std::string FittingName(const std::string& base, const std::string& tail)
{
    std::size_t length = std::min(base.size(), kNameMaxBytes - tail.size());
    while (length > 0 && length < base.size() && (static_cast<unsigned char>(base[length]) & 0xC0) == 0x80) --length;
    return base.substr(0, length) + tail;
}

}  // namespace

std::string RecordFileName(const std::string& folder, const std::string& recordName, int recordNo,
                           const std::string& dateText)
{
    std::string base = SafeName(recordName);
    if (base.empty()) base = "记录" + std::to_string(recordNo) + "_" + dateText;
    std::string name = FittingName(base, kTestFileExt);
    for (int copy = 2; Exists(AddBackslash(folder) + name); ++copy)
        name = FittingName(base, " (" + std::to_string(copy) + ")" + kTestFileExt);
    return name;
}
