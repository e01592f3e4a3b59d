#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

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

TEST_F(AtomicFileTest, ALinkStaysALink)
{
    ASSERT_TRUE(WriteFileAtomically(Path("target"), "old"));
    std::filesystem::create_symlink(Path("target"), Path("link"));
    ASSERT_TRUE(WriteFileAtomically(Path("link"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
    EXPECT_EQ(Read(Path("target")), "new");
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
