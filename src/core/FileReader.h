#pragma once
// Reads a regular file piece by piece, telling an early end of the file from an operating-system
// error, so that readers can answer each as their callers expect.

#include <cstddef>
#include <cstdint>
#include <string>

enum class TReadResult { Whole, Short, Error };

class TFileReader {
public:
    // Opens Path for reading. Error() afterwards tells whether that worked, ErrorNumber() why not.
    explicit TFileReader(const std::string& path);
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    bool Error() const { return fd_ < 0; }
    // Why the file could not be opened or read: an errno, EISDIR for a folder and EINVAL for anything
    // else that is not a regular file; 0 while nothing failed.
    int ErrorNumber() const { return error_; }
    // Bytes not yet read, by the size the file had when it was opened.
    std::uint64_t Remaining() const { return size_ > position_ ? size_ - position_ : 0; }

    TReadResult Read(void* buffer, std::size_t count);

private:
    int fd_ = -1;
    int error_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};
