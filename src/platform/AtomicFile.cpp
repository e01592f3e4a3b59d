#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read before main() runs, while the process has one thread: setting the mask to read it would
// otherwise hand a mask of 0 to any file another thread creates at that moment.
mode_t ReadUmaskAtStart()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}
const mode_t kUmaskAtStart = ReadUmaskAtStart();

// A file without a name is given one through its /proc entry; without /proc every temporary is named.
const bool kUnnamedTemporaries = access("/proc/self/fd", F_OK) == 0;

constexpr const char* kTempMark = ".tav-";  // "." + base + kTempMark + pid + "-" + six characters
constexpr std::size_t kRandomChars = 6;
constexpr std::string_view kWorkSuffix = ".work";  // a work folder: a temporary's name and this

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a chain of links ends, also when its last link points at nothing yet: the save then creates
// that file and every link stays a link.
std::string ResolveLinks(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return path;
        const std::string link(target, static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

// The target's name as its temporary's name carries it: cut so that the whole still fits a folder
// entry, a work folder's suffix included.
std::string TempBase(const std::string& base)
{
    constexpr std::size_t kAdded = 1 + 5 + 10 + 1 + kRandomChars + kWorkSuffix.size();  // ".", ".tav-", pid, "-", random
    return base.substr(0, NAME_MAX - kAdded);
}

std::string TempPrefix(const std::string& target)
{
    return FolderOf(target) + "/." + TempBase(BaseOf(target)) + kTempMark + std::to_string(getpid()) + "-";
}

std::string RandomChars()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string chars;
    for (std::size_t i = 0; i < kRandomChars; ++i) chars += kChars[pick(engine)];
    return chars;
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
    return 0666 & ~kUmaskAtStart;
}

// The temporary file of one save. Where the file system allows, it has no name until its content is
// complete, so a save killed half-way leaves nothing behind; elsewhere it is named from the start and
// the next start-up (or the next save of the same file) removes it.
class TTempFile {
public:
    explicit TTempFile(const std::string& target) : prefix_(TempPrefix(target))
    {
        if (kUnnamedTemporaries) {
            fd_ = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
        }
        name_ = prefix_ + "XXXXXX";
        fd_ = mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) name_.clear();
    }
    ~TTempFile()
    {
        const int savedErrno = errno;
        if (fd_ >= 0) close(fd_);
        if (!name_.empty()) unlink(name_.c_str());
        errno = savedErrno;
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    int Fd() const { return fd_; }

    // Gives a complete unnamed file its name beside the target.
    bool Link()
    {
        if (!name_.empty()) return true;
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = prefix_ + RandomChars();
            if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = std::move(name);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    // Closes the file; a failed close reports its own error.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

    // Gives the complete file the name Path when nothing has it. False with errno EEXIST when taken.
    bool LinkAsNew(const std::string& path)
    {
        if (name_.empty()) {
            const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
            return linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        if (renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            name_.clear();
            return true;
        }
        // A file system that cannot refuse to replace in a rename: a second link does the same.
        if (errno != EINVAL && errno != ENOSYS) return false;
        return link(name_.c_str(), path.c_str()) == 0;  // the temporary's name goes with the destructor
    }

    // Renames the temporary over the target; it is then no longer the temporary's to remove.
    bool RenameOver(const std::string& target)
    {
        if (rename(name_.c_str(), target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    std::string prefix_;
    std::string name_;  // empty while the file has no name
    int fd_ = -1;
};

// The new name must survive a power cut too.
void SyncFolder(const std::string& folder)
{
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    close(dir);
}

// Whether Name is a temporary of this program, and of a process that is gone. Base, when not empty,
// limits it to the temporaries of one target.
bool IsStaleTemporary(const std::string& name, const std::string& base)
{
    if (name.size() < 2 || name.front() != '.') return false;
    const auto mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark < 1) return false;
    if (!base.empty() && name.compare(1, mark - 1, TempBase(base)) != 0) return false;
    const std::string tail = name.substr(mark + std::char_traits<char>::length(kTempMark));
    const auto dash = tail.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 10 || tail.size() != dash + 1 + kRandomChars) return false;
    long long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (tail[i] < '0' || tail[i] > '9') return false;
        pid = pid * 10 + (tail[i] - '0');
    }
    if (pid <= 0 || pid > INT_MAX) return false;
    for (std::size_t i = dash + 1; i < tail.size(); ++i) {
        const char c = tail[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the regular files in the work folder Name of Parent, then the folder when that left it
// empty. Anything else in it (a folder, a link) keeps it there.
void RemoveWorkFolderAt(int parentFd, const std::string& name)
{
    const int fd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
    unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& base)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const bool workFolder = name.ends_with(kWorkSuffix);
        if (!IsStaleTemporary(workFolder ? name.substr(0, name.size() - kWorkSuffix.size()) : name, base)) continue;
        struct stat st {};
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!workFolder && S_ISREG(st.st_mode)) unlinkat(dirFd, name.c_str(), 0);
        if (workFolder && S_ISDIR(st.st_mode)) RemoveWorkFolderAt(dirFd, name);
    }
    closedir(dir);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content)
{
    const std::string target = ResolveLinks(path);
    if (IsReadOnly(target)) {
        errno = EACCES;
        return false;
    }
    TTempFile temp(target);
    if (temp.Fd() < 0) return false;
    if (fchmod(temp.Fd(), ModeFor(target)) != 0 || !WriteAll(temp.Fd(), content) || fsync(temp.Fd()) != 0 ||
        !temp.Link() || !temp.Close() || !temp.RenameOver(target))
        return false;
    const std::string folder = FolderOf(target);
    SyncFolder(folder);
    RemoveStaleTemporaries(folder, BaseOf(target));
    return true;
}

int WriteNewFileAtomically(const std::vector<std::string>& paths, std::string_view content)
{
    if (paths.empty()) {
        errno = EINVAL;
        return -1;
    }
    TTempFile temp(paths.front());
    if (temp.Fd() < 0) return -1;
    if (fchmod(temp.Fd(), 0666 & ~kUmaskAtStart) != 0 || !WriteAll(temp.Fd(), content) || fsync(temp.Fd()) != 0)
        return -1;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (temp.LinkAsNew(paths[i])) {
            SyncFolder(FolderOf(paths[i]));
            return static_cast<int>(i);
        }
        if (errno != EEXIST) return -1;
    }
    return -1;  // errno is EEXIST
}

void RemoveStaleTemporaries(const std::string& folder) { RemoveStaleTemporaries(folder, ""); }

bool MakeWorkFolder(const std::string& parent, const std::string& base, std::string& folder)
{
    const std::string prefix = (parent.empty() || parent.back() == '/' ? parent : parent + "/") + "." +
                               TempBase(base) + kTempMark + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        folder = prefix + RandomChars() + std::string(kWorkSuffix);
        if (mkdir(folder.c_str(), 0700) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

void RemoveWorkFolder(const std::string& folder)
{
    if (folder.empty()) return;
    const int savedErrno = errno;
    const int parent = open(FolderOf(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0) {
        RemoveWorkFolderAt(parent, BaseOf(folder));
        close(parent);
    }
    errno = savedErrno;
}

bool ReadWholeFile(const std::string& path, std::string& content, std::size_t maxBytes)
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
        if (static_cast<std::size_t>(n) > maxBytes - data.size()) {
            close(fd);
            errno = EFBIG;
            return false;
        }
        data.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    content = std::move(data);
    return true;
}
