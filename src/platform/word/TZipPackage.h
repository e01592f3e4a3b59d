#pragma once
// The parts of a zip package (an Office document) in memory, in their order in the archive: read
// from bytes, changed, added, and written back to bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Refusal.h"

class TZipPackage {
public:
    // False when Bytes is no readable zip archive, or one larger than kMaxArchiveBytes, of more than
    // kMaxEntries entries or of a central directory larger than kMaxDirectoryBytes; when a part's
    // name as stored is not a safe one (see IsSafePartName), two parts bear one name (as Office
    // compares names) or a part's name is the folder of another's; or when the parts together inflate
    // past MaxTotalBytes or to other sizes than they declare. A hostile archive can thus neither make
    // us allocate without bound nor have us edit one part while another of its name is what gets
    // written. The package is then unchanged, and Refusal (when given) says why.
    bool Read(std::string_view bytes, std::size_t maxTotalBytes = kDefaultMaxTotalBytes, TRefusal* refusal = nullptr);

    // Parts are found by any name that stands for them (as Office compares names, see PartNameKey).
    bool Has(std::string_view name) const;
    // nullptr when there is no such part.
    const std::string* Part(std::string_view name) const;
    // The name that keeps a part Name from being added, no unpacker making a file and a folder of one
    // name: a part's that Name stands for or whose name is a folder of Name, or Name when it is the
    // folder of a part; empty when Name can be added.
    std::string NameTaken(std::string_view name) const;
    // Replaces the part that Name stands for, in its place and under Name (LibreOffice, unlike Office,
    // finds a part only by the very name a relationship gives), or adds it at the end.
    void SetPart(std::string_view name, std::string content);
    const std::vector<std::pair<std::string, std::string>>& Parts() const { return FParts; }

    // The archive, every part deflated (quickly rather than tightly); empty when libzip failed.
    std::string Write() const;

    // Far above a document with a picture of some megabytes, far below what would tire the machine.
    static constexpr std::size_t kDefaultMaxTotalBytes = 32u << 20;
    static constexpr std::size_t kMaxArchiveBytes = 32u << 20;
    static constexpr std::size_t kMaxEntries = 1000;
    // libzip takes some sixteen times the bytes of an extra field that holds many small ones, for
    // every record of the directory it reads: the records together, far above what 1000 parts need.
    static constexpr std::size_t kMaxDirectoryBytes = 1u << 20;

private:
    // The index of the part that Name stands for; the number of parts when there is none.
    std::size_t IndexOf(std::string_view name) const;

    std::vector<std::pair<std::string, std::string>> FParts;
};
