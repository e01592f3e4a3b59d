// The file name a record from the instrument gets: whatever the instrument sends as its name, the
// file stays in the test folder, is no hidden file and replaces none.
#include "dialogs/RecordFileName.h"

#include <gtest/gtest.h>

#include <fstream>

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
