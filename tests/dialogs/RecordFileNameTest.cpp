// The file name a record from the instrument gets: whatever the instrument sends as its name, the
// file stays in the test folder, is no hidden file and replaces none.
#include "dialogs/RecordFileName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/TempFolder.h"

TEST(RecordFileName, NamesFromTheInstrumentStayInTheFolder)
{
    TTempFolder folder;
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"zn63-12 a", "zn63-12 a.ruv"},
        {"zw32/40", "zw32-40.ruv"},
        {"../../etc/passwd", "-..-etc-passwd.ruv"},
        {"..", "记录3_20240501-120000.ruv"},
        {".hidden", "hidden.ruv"},
        {"a\\b", "a-b.ruv"},
        {"\x01" "a\tb\x7F" "c\n", "abc.ruv"},
        {"  (x)  ", "(x).ruv"},
        {"", "记录3_20240501-120000.ruv"},
        {"  ", "记录3_20240501-120000.ruv"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordFileName(folder.Root().string(), c.name, 3, "20240501-120000"), c.file) << c.name;
}

TEST(RecordFileName, AnExistingFileIsNotReplaced)
{
    TTempFolder folder;
    for (const char* taken : {"zn63.ruv", "zn63 (2).ruv"}) std::ofstream(folder.Path(taken)) << "earlier";
    EXPECT_EQ(RecordFileName(folder.Root().string(), "zn63", 1, "20240501-120000"), "zn63 (3).ruv");
    EXPECT_EQ(RecordFileName(folder.Root().string() + "/", "other", 1, "20240501-120000"), "other.ruv");
}

namespace {

// Start, followed by Piece Times over.
std::string Repeat(const std::string& piece, int times, std::string start = {})
{
    for (int i = 0; i < times; ++i) start += piece;
    return start;
}

}  // namespace

// A file name holds at most 255 bytes: a longer one is cut in the name, never inside a character
// ("测" takes 3 bytes in UTF-8), with room kept for ".ruv" and for the " (n)" of a name taken.
TEST(RecordFileName, LongNamesAreCutToFitTheFileSystem)
{
    const std::string a251 = Repeat("a", 251);
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> taken;  // files already in the folder
        std::string file;
    };
    const Case cases[] = {
        {"ascii that just fits", a251, {}, a251 + ".ruv"},
        {"ascii too long", Repeat("a", 300), {}, a251 + ".ruv"},
        {"a character across the limit", Repeat("测", 84, "a"), {}, Repeat("测", 83, "a") + ".ruv"},
        {"a character ending at the limit", Repeat("测", 84, "ab"), {}, Repeat("测", 83, "ab") + ".ruv"},
        {"the name taken at the limit", Repeat("a", 300), {a251 + ".ruv"}, Repeat("a", 247) + " (2).ruv"},
        {"chinese taken at the limit", Repeat("测", 100), {Repeat("测", 83) + ".ruv"}, Repeat("测", 82) + " (2).ruv"},
        {"a two-digit copy",
         Repeat("a", 300),
         {a251 + ".ruv", Repeat("a", 247) + " (2).ruv", Repeat("a", 247) + " (3).ruv", Repeat("a", 247) + " (4).ruv",
          Repeat("a", 247) + " (5).ruv", Repeat("a", 247) + " (6).ruv", Repeat("a", 247) + " (7).ruv",
          Repeat("a", 247) + " (8).ruv", Repeat("a", 247) + " (9).ruv"},
         Repeat("a", 246) + " (10).ruv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTempFolder folder;
        for (const std::string& taken : c.taken) ASSERT_TRUE(std::ofstream(folder.Path(taken)) << "earlier");
        const std::string file = RecordFileName(folder.Root().string(), c.name, 3, "20240501-120000");
        EXPECT_EQ(file, c.file);
        EXPECT_LE(file.size(), 255u);
        EXPECT_TRUE(std::ofstream(folder.Path(file)) << "record");  // the file system takes the name
        std::error_code error;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path(file), error)) << error.message();
    }
}
