#pragma once
// The parts of a zip package (an Office document) in memory, in their order in the archive: read
// from bytes, changed, added, and written back to bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TZipPackage {
public:
    // False when Bytes is no readable zip archive, when a part's name could lead outside the package
    // (absolute, "..", a backslash, a drive letter), or when its parts together inflate past
    // MaxTotalBytes or to other sizes than they declare (a hostile archive cannot make us allocate
    // without bound); the package is then unchanged.
    bool Read(std::string_view bytes, std::size_t maxTotalBytes = kDefaultMaxTotalBytes);

    bool Has(std::string_view name) const;
    // nullptr when there is no such part.
    const std::string* Part(std::string_view name) const;
    // Replaces the part of that name, or adds it at the end.
    void SetPart(std::string_view name, std::string content);
    const std::vector<std::pair<std::string, std::string>>& Parts() const { return FParts; }

    // The archive, every part deflated (quickly rather than tightly); empty when libzip failed.
    std::string Write() const;

    static constexpr std::size_t kDefaultMaxTotalBytes = 64u << 20;

private:
    std::vector<std::pair<std::string, std::string>> FParts;
};
