/*
 * Only a regular file keeps its descriptor, with its size as of opening; Read loops until Count
 * bytes arrive, and position_ counts each byte received, which Remaining uses.
 */
#include "FileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileReader::TFileReader(const std::string& path)
{
    // Non-blocking, so that a FIFO put in a file's place cannot hang the program.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    struct stat st {};
    if (fstat(fd_, &st) != 0)
        error_ = errno;
    else if (S_ISDIR(st.st_mode))
        error_ = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error_ = EINVAL;
    // Every failure after open closes the descriptor and sets it to -1, which Error() and Read
    // test.
    if (error_ != 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

TFileReader::~TFileReader()
{
    if (fd_ >= 0) close(fd_);
}

TReadResult TFileReader::Read(void* buffer, std::size_t count)
{
    if (fd_ < 0) return TReadResult::Error;
    auto* at = static_cast<char*>(buffer);
    while (count > 0) {
        const ssize_t n = read(fd_, at, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return TReadResult::Error;
        }
        // Here the end of file came before Count bytes: the bytes read so far stay in Buffer and
        // are counted.
        if (n == 0) return TReadResult::Short;
        at += n;
        count -= static_cast<std::size_t>(n);
        position_ += static_cast<std::uint64_t>(n);
    }
    return TReadResult::Whole;
}
