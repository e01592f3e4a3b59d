#pragma once
// Zip archives put together here with libzip itself or byte by byte, not with the program's own
// writer, so that what the program refuses does not depend on what it writes; and a header made to
// lie about a size.

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using THandEntries = std::vector<std::pair<std::string, std::string_view>>;

// Text repeated Times over, to fill a part.
inline std::string Repeated(std::string_view text, std::size_t times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// Size bytes that deflate does not shrink.
inline std::string Noise(std::size_t size)
{
    std::string out(size, '\0');
    std::mt19937_64 random(5);
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t value = random();
        std::memcpy(out.data() + i, &value, std::min<std::size_t>(8, size - i));
    }
    return out;
}

// The archive Bytes (empty: a new one) with Entries added, each deflated; empty when libzip failed.
inline std::string AddToZip(const std::string& bytes, const THandEntries& entries)
{
    // libzip owns (and frees) the bytes it rewrites: a copy of them from malloc.
    void* copy = bytes.empty() ? nullptr : std::malloc(bytes.size());
    if (!bytes.empty() && copy == nullptr) return {};
    if (copy != nullptr) std::memcpy(copy, bytes.data(), bytes.size());
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(copy, bytes.size(), copy != nullptr, &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        std::free(copy);
        return {};
    }
    zip_source_keep(source);  // read back after the archive is closed
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, bytes.empty() ? ZIP_CREATE | ZIP_TRUNCATE : 0, &error);
    zip_error_fini(&error);
    bool written = archive != nullptr;
    for (const auto& [name, content] : entries) {
        if (!written) break;
        zip_source_t* part = zip_source_buffer(archive, content.data(), content.size(), 0);
        written = part != nullptr && zip_file_add(archive, name.c_str(), part, ZIP_FL_OVERWRITE) >= 0;
        if (!written && part != nullptr) zip_source_free(part);
    }
    if (written) written = zip_close(archive) == 0;
    if (!written && archive != nullptr) zip_discard(archive);
    std::string out;
    if (written && zip_source_open(source) == 0) {
        char chunk[65536];
        for (zip_int64_t n; (n = zip_source_read(source, chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<std::size_t>(n));
        zip_source_close(source);
    }
    zip_source_free(source);
    return out;
}

// The names of the archive's entries as libzip reads them, in their order; empty when it reads none.
inline std::vector<std::string> ZipNames(const std::string& bytes)
{
    std::vector<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        if (source != nullptr) zip_source_free(source);
        return names;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        names.emplace_back(name != nullptr ? name : "<no name>");
    }
    zip_discard(archive);
    return names;
}

// Makes the central directory and the local header of the entry Name say that it inflates to Size
// bytes, whatever it holds; false when there is no such entry.
inline bool UnderstateSize(std::string& archive, const std::string& name, std::uint32_t size)
{
    const auto u16 = [&archive](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(archive[at]) | static_cast<unsigned char>(archive[at + 1]) << 8);
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const auto put32 = [&archive](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) archive[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    const std::string central("PK\x01\x02", 4);
    for (std::size_t at = archive.find(central); at != std::string::npos; at = archive.find(central, at + 4)) {
        if (at + 46 > archive.size()) break;
        if (u16(at + 28) != name.size() || archive.compare(at + 46, name.size(), name) != 0) continue;
        const std::size_t local = u32(at + 42);
        if (local + 30 > archive.size() || archive.compare(local, 4, std::string("PK\x03\x04", 4)) != 0) return false;
        put32(at + 24, size);
        put32(local + 22, size);
        return true;
    }
    return false;
}

// Count extra fields of one data byte each (an id of no meaning to zip readers, the length 1, the
// byte), as one record's extra field holds them: 13 107 of them fill its 65 535 bytes.
inline std::string OneByteExtraFields(std::size_t count) { return Repeated(std::string_view("\xFE\xCA\x01\x00x", 5), count); }

// CRC-32 as zip stores it (reflected, polynomial 0xEDB88320), bit by bit.
inline std::uint32_t ZipCrc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An archive laid out byte by byte, every entry stored as it is: local headers, the central directory,
// its end record. The names go in exactly as given and without the UTF-8 flag, which no zip library
// would write: two entries of one name, bytes that are no UTF-8, control characters, a NUL. Each
// entry's record in the central directory carries CentralExtra as its extra field (at most 65 535
// bytes).
inline std::string StoredZip(const THandEntries& entries, std::string_view centralExtra = {})
{
    std::string out;
    std::string central;
    const auto put16 = [](std::string& to, std::size_t value) {
        to += static_cast<char>(value & 0xFF);
        to += static_cast<char>((value >> 8) & 0xFF);
    };
    const auto put32 = [&put16](std::string& to, std::size_t value) {
        put16(to, value & 0xFFFF);
        put16(to, (value >> 16) & 0xFFFF);
    };
    // Version 2.0 needed, no flags, stored, 1980-01-01 00:00, then CRC, both sizes and the name's length.
    const auto common = [&](std::string& to, const std::string& name, std::string_view content) {
        put16(to, 20);
        put16(to, 0);
        put16(to, 0);
        put16(to, 0);
        put16(to, 0x21);
        put32(to, ZipCrc32(content));
        put32(to, content.size());
        put32(to, content.size());
        put16(to, name.size());
    };
    for (const auto& [name, content] : entries) {
        const std::size_t offset = out.size();
        out += std::string("PK\x03\x04", 4);
        common(out, name, content);
        put16(out, 0);  // no extra field
        out += name;
        out += content;
        central += std::string("PK\x01\x02", 4);
        put16(central, 20);  // made by version 2.0
        common(central, name, content);
        put16(central, centralExtra.size());
        put16(central, 0);  // no comment
        put16(central, 0);  // disk 0
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central += name;
        central += centralExtra;
    }
    const std::size_t centralOffset = out.size();
    out += central;
    out += std::string("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    put16(out, entries.size());
    put16(out, entries.size());
    put32(out, central.size());
    put32(out, centralOffset);
    put16(out, 0);  // no comment
    return out;
}
