#include "TZipPackage.h"

#include <zip.h>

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

// Entries the archive's central directory can hold, counted by their signature before libzip reads
// them (it takes memory for each entry it finds, and finds none without its signature); counting
// stops past Limit.
std::size_t CentralEntriesAtMost(std::string_view bytes, std::size_t limit)
{
    static constexpr std::string_view kSignature("PK\x01\x02", 4);
    std::size_t count = 0;
    for (std::size_t at = bytes.find(kSignature); at != std::string_view::npos && count <= limit;
         at = bytes.find(kSignature, at + kSignature.size()))
        ++count;
    return count;
}

}  // namespace

bool TZipPackage::Read(std::string_view bytes, std::size_t maxTotalBytes)
{
    if (bytes.size() > kMaxArchiveBytes || CentralEntriesAtMost(bytes, kMaxEntries) > kMaxEntries) return false;
    const auto archive = OpenArchive(bytes);
    if (!archive) return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) return false;

    // Every name and the sizes the archive declares first: a package that says it is too large is
    // refused before anything is inflated.
    struct TEntry {
        zip_uint64_t index;
        std::string name;
        zip_uint64_t size;
    };
    std::vector<TEntry> entries;
    std::set<std::string> keys;
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The name as stored: libzip would take one that is no UTF-8 for an old DOS code page.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) return false;
        if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return false;
        std::string name = stat.name;
        if (!IsSafePartName(name)) return false;
        if (name.back() == '/') continue;  // a folder entry holds nothing
        if (!keys.insert(PartNameKey(name)).second) return false;
        if (stat.size > maxTotalBytes - declared) return false;
        declared += stat.size;
        entries.push_back({static_cast<zip_uint64_t>(i), std::move(name), stat.size});
    }

    // The declared sizes are the archive's word only: what inflates is counted, and a part that
    // grows past what it declared stops there.
    std::vector<std::pair<std::string, std::string>> parts;
    for (TEntry& entry : entries) {
        const std::unique_ptr<zip_file_t, TZipFileClose> file(zip_fopen_index(archive.get(), entry.index, 0));
        if (!file) return false;
        std::string content;
        content.reserve(static_cast<std::size_t>(entry.size));
        char chunk[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
            if (n < 0) return false;
            if (n == 0) break;
            if (static_cast<zip_uint64_t>(n) > entry.size - content.size()) return false;
            content.append(chunk, static_cast<std::size_t>(n));
        }
        if (content.size() != entry.size) return false;
        parts.emplace_back(std::move(entry.name), std::move(content));
    }
    FParts = std::move(parts);
    return true;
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
