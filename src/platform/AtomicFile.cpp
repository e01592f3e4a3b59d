#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A link is replaced at its target, so the link itself survives the save.
std::string ResolveLink(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A file made read-only stays as it is, as it would for a write in place; the write bits count even
// for a user whom the system would let write anyway, as the read-only attribute does elsewhere.
bool IsReadOnly(const std::string& target)
{
    struct stat st {};
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0;
}

// A new file gets the permissions a plain create would give; a replaced one keeps its own.
mode_t ModeFor(const std::string& target)
{
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content)
{
    const std::string target = ResolveLink(path);
    if (IsReadOnly(target)) {
        errno = EACCES;
        return false;
    }
    const auto slash = target.rfind('/');
    // The temporary's name adds eight bytes; it must still be a name the folder can hold.
    constexpr std::size_t kBaseMax = NAME_MAX - 8;
    const std::string base = (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kBaseMax);
    std::string temp = FolderOf(target) + "/." + base + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;

    bool ok = fchmod(fd, ModeFor(target)) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
    const int savedErrno = errno;
    if (close(fd) != 0 && ok) ok = false;
    if (ok && rename(temp.c_str(), target.c_str()) == 0) {
        // The rename itself must survive a power cut too.
        const int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
        return true;
    }
    const int failErrno = ok ? errno : savedErrno;
    unlink(temp.c_str());
    errno = failErrno;
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& content)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int failErrno = S_ISREG(st.st_mode) ? errno : EINVAL;
        close(fd);
        errno = failErrno;
        return false;
    }
    std::string data;
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int failErrno = errno;
            close(fd);
            errno = failErrno;
            return false;
        }
        if (n == 0) break;
        data.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    content = std::move(data);
    return true;
}
