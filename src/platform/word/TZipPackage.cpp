#include "TZipPackage.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PartNames.h"

namespace {

struct TZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct TZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Opens Bytes (which must outlive the archive) as a read-only archive; nullptr when it is none.
std::unique_ptr<zip_t, TZipDiscard> OpenArchive(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) return nullptr;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) zip_source_free(source);
    return std::unique_ptr<zip_t, TZipDiscard>(archive);
}

// The records of the archive's central directory, found by their signature before libzip reads any:
// libzip takes memory for every record it reads (some sixteen times the bytes of an extra field made
// of many small ones) and reads none without its signature, whichever directory it takes for the
// archive's. Counting stops past the bounds.
struct TCentralRecords {
    std::size_t count = 0;
    std::size_t bytes = 0;  // fixed fields, names, extra fields and comments
    // Names holding a NUL as libzip hands them over, each NUL a blank: another reader would stop at
    // the NUL and take the part for another.
    std::set<std::string> namesWithNul;
};

std::size_t U16At(std::string_view bytes, std::size_t at)
{
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TCentralRecords CentralRecords(std::string_view bytes)
{
    static constexpr std::string_view kSignature("PK\x01\x02", 4);
    static constexpr std::size_t kFixedBytes = 46;
    TCentralRecords records;
    for (std::size_t at = bytes.find(kSignature);
         at != std::string_view::npos && records.count <= TZipPackage::kMaxEntries && records.bytes <= TZipPackage::kMaxDirectoryBytes;
         at = bytes.find(kSignature, at + kSignature.size())) {
        ++records.count;
        const std::string_view record = bytes.substr(at);
        if (record.size() < kFixedBytes) {
            records.bytes += record.size();
            continue;
        }
        const std::size_t nameSize = U16At(record, 28);
        records.bytes += std::min(record.size(), kFixedBytes + nameSize + U16At(record, 30) + U16At(record, 32));
        const std::string_view name = record.substr(kFixedBytes, nameSize);
        if (name.find('\0') == std::string_view::npos) continue;
        std::string blanked(name);
        std::replace(blanked.begin(), blanked.end(), '\0', ' ');
        records.namesWithNul.insert(std::move(blanked));
    }
    return records;
}

using TParts = std::vector<std::pair<std::string, std::string>>;

// The parts of the archive Bytes into Parts, or why it is refused (see TZipPackage::Read).
TRefusal ReadParts(std::string_view bytes, std::size_t maxTotalBytes, TParts& parts)
{
    if (bytes.size() > TZipPackage::kMaxArchiveBytes) return {TRefusalKind::ArchiveTooLarge};
    const TCentralRecords records = CentralRecords(bytes);
    if (records.count > TZipPackage::kMaxEntries) return {TRefusalKind::TooManyParts};
    if (records.bytes > TZipPackage::kMaxDirectoryBytes) return {TRefusalKind::DirectoryTooLarge};
    // libzip takes no bytes at all for an empty archive, which no zip writer makes.
    const auto archive = bytes.empty() ? nullptr : OpenArchive(bytes);
    if (!archive) return {TRefusalKind::NotZip};
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) return {TRefusalKind::NotZip};

    // Every name and the sizes the archive declares first: a package that says it is too large is
    // refused before anything is inflated.
    struct TEntry {
        zip_uint64_t index;
        std::string name;
        zip_uint64_t size;
    };
    std::vector<TEntry> entries;
    std::set<std::string> keys;
    std::set<std::string> folders;  // every folder a name stands in, and the folder entries
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The name as stored: libzip would take one that is no UTF-8 for an old DOS code page.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) return {TRefusalKind::NotZip};
        if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return {TRefusalKind::NotZip};
        std::string name = stat.name;
        if (!IsSafePartName(name) || records.namesWithNul.count(name) != 0) return {TRefusalKind::BadPartName};
        const std::string key = PartNameKey(name);
        for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1))
            folders.insert(key.substr(0, slash));
        if (name.back() == '/') continue;  // a folder entry holds nothing
        if (!keys.insert(key).second) return {TRefusalKind::BadPartName};
        if (stat.size > maxTotalBytes - declared) return {TRefusalKind::UnpackedTooLarge};
        declared += stat.size;
        entries.push_back({static_cast<zip_uint64_t>(i), std::move(name), stat.size});
    }
    // No program unpacks a file and a folder of one name.
    for (const TEntry& entry : entries)
        if (folders.count(PartNameKey(entry.name)) != 0) return {TRefusalKind::PartIsFolder, entry.name};

    // The declared sizes are the archive's word only: what inflates is counted, and a part that
    // grows past what it declared stops there.
    for (TEntry& entry : entries) {
        const std::unique_ptr<zip_file_t, TZipFileClose> file(zip_fopen_index(archive.get(), entry.index, 0));
        if (!file) return {TRefusalKind::NotZip};
        std::string content;
        content.reserve(static_cast<std::size_t>(entry.size));
        char chunk[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
            if (n < 0) return {TRefusalKind::NotZip};
            if (n == 0) break;
            if (static_cast<zip_uint64_t>(n) > entry.size - content.size()) return {TRefusalKind::PartSizeWrong, entry.name};
            content.append(chunk, static_cast<std::size_t>(n));
        }
        if (content.size() != entry.size) return {TRefusalKind::PartSizeWrong, entry.name};
        parts.emplace_back(std::move(entry.name), std::move(content));
    }
    return {};
}

}  // namespace

bool TZipPackage::Read(std::string_view bytes, std::size_t maxTotalBytes, TRefusal* refusal)
{
    TParts parts;
    TRefusal why = ReadParts(bytes, maxTotalBytes, parts);
    const bool read = why.kind == TRefusalKind::None;
    if (read) FParts = std::move(parts);
    if (refusal != nullptr) *refusal = std::move(why);
    return read;
}

std::size_t TZipPackage::IndexOf(std::string_view name) const
{
    const std::string key = PartNameKey(name);
    std::size_t i = 0;
    while (i < FParts.size() && PartNameKey(FParts[i].first) != key) ++i;
    return i;
}

bool TZipPackage::Has(std::string_view name) const { return IndexOf(name) < FParts.size(); }

const std::string* TZipPackage::Part(std::string_view name) const
{
    const std::size_t i = IndexOf(name);
    return i < FParts.size() ? &FParts[i].second : nullptr;
}

std::string TZipPackage::NameTaken(std::string_view name) const
{
    const std::string key = PartNameKey(name) + "/";
    for (const auto& [part, content] : FParts) {
        const std::string other = PartNameKey(part) + "/";
        if (key.starts_with(other)) return part;
        if (other.starts_with(key)) return std::string(name);
    }
    return {};
}

void TZipPackage::SetPart(std::string_view name, std::string content)
{
    const std::size_t i = IndexOf(name);
    if (i < FParts.size())
        FParts[i] = {std::string(name), std::move(content)};
    else
        FParts.emplace_back(std::string(name), std::move(content));
}

std::string TZipPackage::Write() const
{
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_source_t, TZipSourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer) return {};
    zip_source_keep(buffer.get());  // it must outlive the archive: the bytes are read from it after the close
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(buffer.get());  // the reference the archive would have taken
        return {};
    }
    for (const auto& [name, content] : FParts) {
        zip_source_t* part = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index =
            part == nullptr ? -1 : zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            if (part != nullptr) zip_source_free(part);
            zip_discard(archive);
            return {};
        }
        // The fastest deflate: a chart picture of a few megabytes shrinks almost as well as with
        // the default and in a third of the time.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    std::string bytes;
    zip_stat_t written;
    zip_stat_init(&written);
    if (zip_source_stat(buffer.get(), &written) == 0 && (written.valid & ZIP_STAT_SIZE) != 0)
        bytes.reserve(static_cast<std::size_t>(written.size));  // one allocation, not a string grown by doubling
    if (zip_source_open(buffer.get()) != 0) return {};
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer.get(), chunk, sizeof chunk);
        if (n < 0) {
            bytes.clear();
            break;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    zip_source_close(buffer.get());
    return bytes;
}
