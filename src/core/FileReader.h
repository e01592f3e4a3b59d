#pragma once
// Reads a regular file piece by piece, telling an early end of the file from an operating-system
// error, so that readers can answer each as their callers expect.

#include <cstddef>
#include <cstdint>
#include <string>

enum class TReadResult { Whole, Short, Error };

class TFileReader {
public:
    // Opens Path for reading. Error() afterwards tells whether that worked; a missing file is NotFound().
    explicit TFileReader(const std::string& path);
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    bool NotFound() const { return notFound_; }
    bool Error() const { return fd_ < 0; }
    // Bytes not yet read, by the size the file had when it was opened.
    std::uint64_t Remaining() const { return size_ > position_ ? size_ - position_ : 0; }

    TReadResult Read(void* buffer, std::size_t count);

private:
    int fd_ = -1;
    bool notFound_ = false;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};
