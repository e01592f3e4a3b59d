#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "SystemCallFaults.h"
#include "platform/AtomicFile.h"
#include "platform/Registry.h"
#include "platform/SoftKeyboard.h"
#include "platform/ScopedEnv.h"
#include "platform/TempFolder.h"

namespace {

class TempFolderTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return temp_.Path(name); }
    std::string Read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
    }

    TTempFolder temp_;
    const std::filesystem::path& folder_ = temp_.Root();
};

using AtomicFileTest = TempFolderTest;

TEST_F(AtomicFileTest, ReplacesWholeAndKeepsTheFilesMode)
{
    ASSERT_TRUE(WriteFileAtomically(Path("f"), std::string(100000, 'a')));
    chmod(Path("f").c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(Path("f"), "short"));
    EXPECT_EQ(Read(Path("f")), "short");
    struct stat st {};
    ASSERT_EQ(stat(Path("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, FailureLeavesTargetAndNoTemporary)
{
    ASSERT_TRUE(WriteFileAtomically(Path("f"), "old"));
    EXPECT_FALSE(WriteFileAtomically(Path("missing/f"), "new"));
    std::filesystem::create_directory(Path("d"));
    std::ofstream(Path("d/inside")) << "x";
    EXPECT_FALSE(WriteFileAtomically(Path("d"), "new"));  // a non-empty folder cannot be replaced
    EXPECT_EQ(Read(Path("f")), "old");
    EXPECT_EQ(Read(Path("d/inside")), "x");
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(AtomicFileTest, AReadOnlyFileIsNotReplaced)
{
    // A write in place could not open it either; that the folder is writable changes nothing.
    ASSERT_TRUE(WriteFileAtomically(Path("archived"), "old"));
    chmod(Path("archived").c_str(), 0444);
    errno = 0;
    EXPECT_FALSE(WriteFileAtomically(Path("archived"), "new"));
    EXPECT_EQ(errno, EACCES);
    std::filesystem::create_symlink(Path("archived"), Path("link"));
    EXPECT_FALSE(WriteFileAtomically(Path("link"), "new"));
    EXPECT_EQ(Read(Path("archived")), "old");
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(AtomicFileTest, NamesAsLongAsTheSystemAllowsAreWritten)
{
    const std::string longest(255, 'n');
    ASSERT_TRUE(WriteFileAtomically(Path(longest), "old"));
    ASSERT_TRUE(WriteFileAtomically(Path(longest), "new"));
    EXPECT_EQ(Read(Path(longest)), "new");
    EXPECT_EQ(EntryCount(), 1u);
}

// Saving through a link writes where the link points, also along a chain of links and when the last
// one points at a file not yet there; every link stays a link.
TEST_F(AtomicFileTest, SavingThroughALinkWritesWhereItPoints)
{
    std::filesystem::create_directory(Path("real"));
    ASSERT_TRUE(WriteFileAtomically(Path("real/target"), "old"));
    std::filesystem::create_symlink("real/target", Path("relative"));
    std::filesystem::create_symlink(Path("relative"), Path("chain"));
    std::filesystem::create_symlink("real/new", Path("dangling"));
    ASSERT_TRUE(WriteFileAtomically(Path("chain"), "through the chain"));
    ASSERT_TRUE(WriteFileAtomically(Path("dangling"), "created"));
    for (const char* link : {"relative", "chain", "dangling"}) EXPECT_TRUE(std::filesystem::is_symlink(Path(link))) << link;
    EXPECT_EQ(Read(Path("real/target")), "through the chain");
    EXPECT_EQ(Read(Path("real/new")), "created");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("real")), {}), 2);
}

// The permission bits of a new file come from the umask read at start: another thread creating a file
// while saves run gets its own mask, never a mask of 0.
TEST_F(AtomicFileTest, NewFilesTakeTheUmaskAndOtherThreadsKeepIt)
{
    const mode_t mask = umask(022);
    umask(mask);
    std::atomic<bool> saving{true};
    std::atomic<int> wrongModes{0};
    std::thread other([&] {
        for (int i = 0; saving; ++i) {
            const std::string name = Path("other" + std::to_string(i % 8));
            const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
            struct stat st {};
            if (fd >= 0 && fstat(fd, &st) == 0 && (st.st_mode & 0777) != (0666 & ~mask)) ++wrongModes;
            if (fd >= 0) ::close(fd);
            ::unlink(name.c_str());
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const std::string name = Path("saved" + std::to_string(i % 8));
        ASSERT_TRUE(WriteFileAtomically(name, "x"));
        struct stat st {};
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
        ::unlink(name.c_str());
    }
    saving = false;
    other.join();
    EXPECT_EQ(wrongModes, 0);
}

// Saves killed at any moment, as a power cut or kill -9 would: the target is always one whole version,
// and once the folder is swept nothing but the target remains.
TEST_F(AtomicFileTest, SavesKilledMidWayLeaveTheTargetWholeAndNoTemporaryBehind)
{
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 20, 'b');
    ASSERT_TRUE(WriteFileAtomically(Path("Ruv.ini"), a));
    auto inode = [&] {
        struct stat st {};
        return stat(Path("Ruv.ini").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    // The kill lands anywhere in the save after that, which takes a few milliseconds here.
    std::mt19937 random(20);
    std::uniform_int_distribution<int> killPoint(0, 4000);
    for (int round = 0; round < 20; ++round) {
        const ino_t before = inode();
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0)
            for (bool flip = false;; flip = !flip) WriteFileAtomically(Path("Ruv.ini"), flip ? a : b);
        // Once the saver has replaced the target, it is in its next save.
        for (int i = 0; i < 100000 && inode() == before; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::microseconds(killPoint(random)));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        const std::string content = Read(Path("Ruv.ini"));
        ASSERT_TRUE(content == a || content == b) << "round " << round << ": " << content.size() << " bytes";
    }
    RemoveStaleTemporaries(folder_.string());
    EXPECT_EQ(EntryCount(), 1u);
}

// A file set aside under a name of its own never replaces one: the first free name of the list takes
// the whole content, with the permissions a normal save gives a new file; when every name is taken,
// nothing is written and what was there stays. So on every file system: one that makes files without
// a name, one that only renames without replacing, and one that does neither (the file is linked).
TEST_F(AtomicFileTest, ANewFileTakesTheFirstFreeNameAndReplacesNothing)
{
    struct TCase {
        const char* what;
        std::vector<std::string> taken;  // of the names a, b, c
        int index;                       // the name written, -1: none
        int error;
    };
    const TCase cases[] = {
        {"all free", {}, 0, 0},
        {"the first two taken", {"a", "b"}, 2, 0},
        {"a folder in the way", {"a/"}, 1, 0},
        {"all taken", {"a", "b", "c"}, -1, EEXIST},
    };
    const struct {
        const char* what;
        std::vector<TCallFault> faults;
    } fileSystems[] = {
        {"unnamed files", {}},
        {"no unnamed files", {TCallFault::NoUnnamedFiles}},
        {"no unnamed files, no rename without replacing",
         {TCallFault::NoUnnamedFiles, TCallFault::NoRenameWithoutReplacing}},
    };
    ASSERT_TRUE(WriteFileAtomically(Path("saved"), "a normal save"));
    struct stat saved {};
    ASSERT_EQ(stat(Path("saved").c_str(), &saved), 0);
    for (const auto& fileSystem : fileSystems) {
        SCOPED_TRACE(fileSystem.what);
        std::vector<std::unique_ptr<TSystemCallFault>> faults;
        for (TCallFault fault : fileSystem.faults) faults.push_back(std::make_unique<TSystemCallFault>(fault));
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.what);
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directory(folder_);
            for (const std::string& name : c.taken) {
                if (name.back() == '/') std::filesystem::create_directory(Path(name.substr(0, name.size() - 1)));
                else std::ofstream(Path(name)) << "earlier " << name;
            }
            errno = 0;
            const int index = WriteNewFileAtomically({Path("a"), Path("b"), Path("c")}, "new content");
            EXPECT_EQ(index, c.index);
            if (index < 0) {
                EXPECT_EQ(errno, c.error);
            } else {
                const std::string written = Path(std::string(1, static_cast<char>('a' + index)));
                EXPECT_EQ(Read(written), "new content");
                struct stat st {};
                ASSERT_EQ(stat(written.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, saved.st_mode & 07777);
            }
            for (const std::string& name : c.taken) {
                if (name.back() != '/') {
                    EXPECT_EQ(Read(Path(name)), "earlier " + name);
                }
            }
            EXPECT_EQ(EntryCount(), c.taken.size() + (index >= 0 ? 1u : 0u));  // no temporary left
        }
    }

    errno = 0;
    EXPECT_EQ(WriteNewFileAtomically({Path("missing/a")}, "x"), -1);
    EXPECT_EQ(errno, ENOENT);
}

// Killed at any point, the writer leaves each name with the whole content or with nothing: never an
// empty or half-written file under a name that a later run would take for a complete test.
TEST_F(AtomicFileTest, ANewFileKilledMidWayIsWholeOrAbsent)
{
    const std::string content(1 << 20, 'k');
    std::mt19937 random(7);
    std::uniform_int_distribution<int> killPoint(0, 6000);
    int written = 0;
    for (int round = 0; round < 30; ++round) {
        const std::string name = Path("kept_" + std::to_string(round));
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            WriteNewFileAtomically({name}, content);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killPoint(random)));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        if (!std::filesystem::exists(name)) continue;
        ++written;
        ASSERT_TRUE(Read(name) == content) << "round " << round << ": " << Read(name).size() << " bytes";
    }
    RemoveStaleTemporaries(folder_.string());
    EXPECT_EQ(EntryCount(), static_cast<std::size_t>(written));  // the kept files, and nothing else
}

// Only the temporaries of this program whose process has ended are removed: the sweep of a folder
// and the next save of the same target alike.
TEST_F(AtomicFileTest, OnlyStaleTemporariesOfThisProgramAreRemoved)
{
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended);
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> kept = {
        ".Ruv.ini.tav-" + alive + "-Ab12Cd",  // a save still running
        "Ruv.ini.tav-" + dead + "-Ab12Cd",    // not hidden: not one of ours
        ".Ruv.ini.tav-" + dead + "-Ab12C",    // too short
        ".Ruv.ini.tav-" + dead + "-Ab12Cd~",  // something added
        ".Ruv.ini.tav--Ab12Cd",
        ".Ruv.ini.tmp",
        "notes.txt",
    };
    for (const std::string& name : kept) std::ofstream(Path(name)) << "x";
    std::filesystem::create_directory(Path(".folder.tav-" + dead + "-Ab12Cd"));
    std::filesystem::create_symlink(Path("notes.txt"), Path(".link.tav-" + dead + "-Ab12Cd"));
    std::ofstream(Path(".Ruv.ini.tav-" + dead + "-Ab12Cd")) << "stale";
    std::ofstream(Path(".OldFile.dat.tav-" + dead + "-xY34zW")) << "stale";

    ASSERT_TRUE(WriteFileAtomically(Path("Ruv.ini"), "saved"));  // takes its own stale temporaries
    EXPECT_FALSE(std::filesystem::exists(Path(".Ruv.ini.tav-" + dead + "-Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(Path(".OldFile.dat.tav-" + dead + "-xY34zW")));
    RemoveStaleTemporaries(folder_.string());
    EXPECT_FALSE(std::filesystem::exists(Path(".OldFile.dat.tav-" + dead + "-xY34zW")));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(Path(".folder.tav-" + dead + "-Ab12Cd")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path(".link.tav-" + dead + "-Ab12Cd")));
    EXPECT_EQ(EntryCount(), kept.size() + 3);
}

// A write that fails tells why through errno: the reason of its first failure, kept through the
// cleanup after it. The earlier file stays and no temporary is left.
TEST_F(AtomicFileTest, AFailedWriteKeepsTheReasonOfItsFirstFailure)
{
    ASSERT_TRUE(WriteFileAtomically(Path("earlier"), "old"));
    std::ofstream(Path("plain")) << "a file";
    std::filesystem::create_directory(Path("folder"));
    struct TCase {
        const char* what;
        std::string path;
        int error;
    };
    const TCase cases[] = {
        {"a file where a folder should be", Path("plain/x"), ENOTDIR},
        {"no such folder", Path("missing/x"), ENOENT},
        {"a name over 255 bytes", Path(std::string(256, 'n')), ENAMETOOLONG},
        {"a folder of that name", Path("folder"), EISDIR},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        errno = 0;
        EXPECT_FALSE(WriteFileAtomically(c.path, "new"));
        EXPECT_EQ(errno, c.error);
    }

    // Past the size a process may write, the write itself fails once the temporary is made.
    bool written = true;
    int error = 0;
    {
        TFileSizeLimit limit(1000);
        errno = 0;
        written = WriteFileAtomically(Path("earlier"), std::string(5000, 'x'));
        error = errno;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);

    EXPECT_EQ(Read(Path("earlier")), "old");
    EXPECT_EQ(EntryCount(), 3u);
}

// A work folder carries its process in its name; the sweep takes one whose process is gone with the
// files in it, and nothing else: not one of a running process, not an entry of another shape or
// kind, not what a folder or a link inside or in its place holds.
TEST_F(AtomicFileTest, StaleWorkFoldersGoWithTheirFilesAndNothingElse)
{
    std::string mine;
    ASSERT_TRUE(MakeWorkFolder(folder_.string(), "workbook", mine));
    const std::string name = std::filesystem::path(mine).filename().string();
    const std::string prefix = ".workbook.tav-" + std::to_string(::getpid()) + "-";
    ASSERT_EQ(name.size(), prefix.size() + 6 + 5) << name;
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    EXPECT_EQ(name.substr(name.size() - 5), ".work");
    std::ofstream(mine + "/workbook.xlsx") << "x";

    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended);
    const std::string stale = Path(".workbook.tav-" + dead + "-Ab12Cd.work");
    std::filesystem::create_directory(stale);
    std::ofstream(stale + "/workbook.xlsx") << "x";
    std::ofstream(stale + "/tmp.AbCdEfGhIjK") << "x";
    const std::string holdsAFolder = Path(".x.tav-" + dead + "-Ab12Cd.work");
    std::filesystem::create_directories(holdsAFolder + "/inner");
    std::ofstream(holdsAFolder + "/inner/kept") << "x";
    std::ofstream(holdsAFolder + "/loose") << "x";
    std::filesystem::create_directory(Path("elsewhere"));
    std::ofstream(Path("elsewhere/kept")) << "x";
    std::filesystem::create_directory_symlink(Path("elsewhere"), Path(".link.tav-" + dead + "-Ab12Cd.work"));
    std::ofstream(Path(".file.tav-" + dead + "-Ab12Cd.work")) << "x";  // a file, not a folder
    std::filesystem::create_directory(Path(".short.tav-" + dead + "-Ab12C.work"));
    std::ofstream(Path(".short.tav-" + dead + "-Ab12C.work/kept")) << "x";

    RemoveStaleTemporaries(folder_.string());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(mine + "/workbook.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(holdsAFolder + "/inner/kept"));
    EXPECT_FALSE(std::filesystem::exists(holdsAFolder + "/loose"));
    EXPECT_TRUE(std::filesystem::exists(Path("elsewhere/kept")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path(".link.tav-" + dead + "-Ab12Cd.work")));
    EXPECT_TRUE(std::filesystem::is_regular_file(Path(".file.tav-" + dead + "-Ab12Cd.work")));
    EXPECT_TRUE(std::filesystem::exists(Path(".short.tav-" + dead + "-Ab12C.work/kept")));
    EXPECT_EQ(EntryCount(), 6u);

    errno = ENOSPC;
    RemoveWorkFolder(mine);
    EXPECT_EQ(errno, ENOSPC);  // a failure being reported keeps its reason through the cleanup
    EXPECT_FALSE(std::filesystem::exists(mine));
}

// A work folder that cannot be made is named, as the last one tried, with the reason in errno.
TEST_F(AtomicFileTest, AWorkFolderThatCannotBeMadeIsNamed)
{
    std::string tried;
    errno = 0;
    EXPECT_FALSE(MakeWorkFolder(Path("missing"), "workbook", tried));
    EXPECT_EQ(errno, ENOENT);
    const std::string prefix = Path("missing/.workbook.tav-") + std::to_string(::getpid()) + "-";
    ASSERT_EQ(tried.size(), prefix.size() + 6 + 5) << tried;
    EXPECT_EQ(tried.substr(0, prefix.size()), prefix);
    EXPECT_EQ(tried.substr(tried.size() - 5), ".work");
    EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(AtomicFileTest, ReadWholeFileTakesRegularFilesOnly)
{
    std::string content = "unchanged";
    EXPECT_FALSE(ReadWholeFile(Path("none"), content));
    EXPECT_FALSE(ReadWholeFile(folder_.string(), content));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(Path("fifo"), content));  // and does not hang
    EXPECT_EQ(content, "unchanged");
    ASSERT_TRUE(WriteFileAtomically(Path("f"), std::string("a\0b", 3)));
    ASSERT_TRUE(ReadWholeFile(Path("f"), content));
    EXPECT_EQ(content, std::string("a\0b", 3));
}

// A file larger than the reader's bound (a template, say) is not read past it: over several chunks
// of reading as within one.
TEST_F(AtomicFileTest, ReadWholeFileStopsPastItsBound)
{
    const std::string large(200000, 'x');
    ASSERT_TRUE(WriteFileAtomically(Path("large"), large));
    ASSERT_TRUE(WriteFileAtomically(Path("small"), "abc"));
    std::string content = "unchanged";
    errno = 0;
    EXPECT_FALSE(ReadWholeFile(Path("large"), content, 199999));
    EXPECT_EQ(errno, EFBIG);
    errno = 0;
    EXPECT_FALSE(ReadWholeFile(Path("small"), content, 2));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(content, "unchanged");
    ASSERT_TRUE(ReadWholeFile(Path("large"), content, 200000));
    EXPECT_EQ(content, large);
    ASSERT_TRUE(ReadWholeFile(Path("small"), content, 3));
    EXPECT_EQ(content, "abc");
}

class RegistryTest : public TempFolderTest {
protected:
    TScopedEnv config_{"XDG_CONFIG_HOME", Path("xdg")};
    TScopedEnv home_{"HOME", std::nullopt};
};

TEST_F(RegistryTest, KeyPathBecomesAFileInTheConfigFolder)
{
    EXPECT_EQ(RegistryKeyFile("SOFTWARE\\ORLO\\TAV"), Path("xdg/ORLO/TAV.ini"));
    EXPECT_EQ(RegistryKeyFile("software\\\\ORLO\\TAV\\"), Path("xdg/ORLO/TAV.ini"));
    EXPECT_EQ(RegistryKeyFile("Vendor\\App"), Path("xdg/Vendor/App.ini"));
    EXPECT_EQ(RegistryKeyFile("SOFTWARE\\..\\x"), "");
    EXPECT_EQ(RegistryKeyFile("SOFTWARE"), "");

    config_.Set(std::nullopt);
    home_.Set(Path("home"));
    EXPECT_EQ(RegistryKeyFile("SOFTWARE\\ORLO\\TAV"), Path("home/.config/ORLO/TAV.ini"));
    home_.Set(std::nullopt);
    EXPECT_EQ(RegistryKeyFile("SOFTWARE\\ORLO\\TAV"), "");
    std::string value = "kept";
    EXPECT_FALSE(RegistryReadString("SOFTWARE\\ORLO\\TAV", "Password", value));
    EXPECT_FALSE(RegistryWriteString("SOFTWARE\\ORLO\\TAV", "Password", "x"));
    EXPECT_EQ(value, "kept");
}

TEST_F(RegistryTest, ValuesOfOneKeyLiveSideBySide)
{
    ASSERT_TRUE(RegistryWriteString("SOFTWARE\\ORLO\\TAV", "Password", "one"));
    ASSERT_TRUE(RegistryWriteString("SOFTWARE\\ORLO\\TAV", "Other", "two"));
    ASSERT_TRUE(RegistryWriteString("SOFTWARE\\ORLO\\TAV", "password", "three"));
    std::string value;
    ASSERT_TRUE(RegistryReadString("SOFTWARE\\ORLO\\TAV", "Password", value));
    EXPECT_EQ(value, "three");
    ASSERT_TRUE(RegistryReadString("SOFTWARE\\ORLO\\TAV", "Other", value));
    EXPECT_EQ(value, "two");
    ASSERT_TRUE(RegistryReadString("SOFTWARE\\ORLO\\TAV", "Missing", value));
    EXPECT_EQ(value, "");
}

TEST(SoftKeyboard, GoesToTheInstalledHookOnly)
{
    SetSoftKeyboard(true, nullptr);  // nothing installed: nothing happens

    std::vector<std::pair<bool, void*>> calls;
    int window = 0;
    const TSoftKeyboardHook previous =
        SetSoftKeyboardHook([&](bool show, void* wnd) { calls.emplace_back(show, wnd); });
    SetSoftKeyboard(true, &window);
    SetSoftKeyboard(false, &window);
    SetSoftKeyboardHook(previous);
    SetSoftKeyboard(true, &window);
    EXPECT_EQ(calls, (std::vector<std::pair<bool, void*>>{{true, &window}, {false, &window}}));
}

}  // namespace
