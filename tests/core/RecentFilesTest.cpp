/*
 * Checks the recent-file list kept in gRecentFiles. AddRecentFile puts an entry at the top,
 * matches names case-sensitively and trims the list, and LoadRecentFiles and SaveRecentFiles move
 * the list to and from OldFile.dat in the program folder as GBK lines.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/GbkText.h"
#include "core/RecentFiles.h"

namespace {

using TList = std::vector<std::string>;

class RecentFilesTest : public CoreFixture {};

TEST_F(RecentFilesTest, AddingMovesOrInsertsAtTheTop)
{
    gRecentFiles = {"/d/a.ruv", "/d/b.ruv", "/d/c.ruv"};
    AddRecentFile("/d/c.ruv");
    EXPECT_EQ(gRecentFiles, (TList{"/d/c.ruv", "/d/a.ruv", "/d/b.ruv"}));
    AddRecentFile("/d/C.ruv");  // another file on this platform
    EXPECT_EQ(gRecentFiles, (TList{"/d/C.ruv", "/d/c.ruv", "/d/a.ruv", "/d/b.ruv"}));
    AddRecentFile("/d/e.ruv");
    AddRecentFile("/d/f.ruv");
    // Adding f makes six entries and the last is dropped, leaving five.
    EXPECT_EQ(gRecentFiles, (TList{"/d/f.ruv", "/d/e.ruv", "/d/C.ruv", "/d/c.ruv", "/d/a.ruv"}));
}

TEST_F(RecentFilesTest, AnAdditionDropsOneEntryAtMost)
{
    std::string text;
    for (int i = 1; i <= 7; ++i) text += "/d/" + std::to_string(i) + ".ruv\r\n";
    WriteBytes(Path("OldFile.dat"), text);
    LoadRecentFiles();
    EXPECT_EQ(gRecentFiles.size(), 7u);
    // All seven loaded entries are kept, but each addition drops the last one: moving /d/4.ruv up
    // leaves six, and a new name keeps the list at six.
    AddRecentFile("/d/4.ruv");  // moved up, and the last goes
    EXPECT_EQ(gRecentFiles, (TList{"/d/4.ruv", "/d/1.ruv", "/d/2.ruv", "/d/3.ruv", "/d/5.ruv", "/d/6.ruv"}));
    AddRecentFile("/d/new.ruv");  // added, and the last goes
    EXPECT_EQ(gRecentFiles, (TList{"/d/new.ruv", "/d/4.ruv", "/d/1.ruv", "/d/2.ruv", "/d/3.ruv", "/d/5.ruv"}));
}

TEST_F(RecentFilesTest, FileIsGbkLinesWithCrLf)
{
    gRecentFiles = {"/home/张工/测试记录/1号.ruv", "/tmp/b.ruv"};
    ASSERT_TRUE(SaveRecentFiles());
    // Saving also empties the in-memory list.
    EXPECT_TRUE(gRecentFiles.empty());
    EXPECT_EQ(ReadBytes(Path("OldFile.dat")), Utf8ToGbk("/home/张工/测试记录/1号.ruv") + "\r\n/tmp/b.ruv\r\n");
    LoadRecentFiles();
    EXPECT_EQ(gRecentFiles, (TList{"/home/张工/测试记录/1号.ruv", "/tmp/b.ruv"}));

    gRecentFiles.clear();
    ASSERT_TRUE(SaveRecentFiles());
    EXPECT_EQ(ReadBytes(Path("OldFile.dat")), "");
}

// Every entry loaded is saved again: a line that ends in two CRs (or any lone CR) loses none.
TEST_F(RecentFilesTest, WhatIsLoadedIsWhatIsSaved)
{
    // CR, LF and any run of them all end a line, and the empty pieces between them are not
    // entries.
    WriteBytes(Path("OldFile.dat"), "/a.ruv\r\r\n/b.ruv\r/c.ruv\n\r\n/d.ruv\r\r");
    LoadRecentFiles();
    EXPECT_EQ(gRecentFiles, (TList{"/a.ruv", "/b.ruv", "/c.ruv", "/d.ruv"}));
    ASSERT_TRUE(SaveRecentFiles());
    EXPECT_EQ(ReadBytes(Path("OldFile.dat")), "/a.ruv\r\n/b.ruv\r\n/c.ruv\r\n/d.ruv\r\n");
}

TEST_F(RecentFilesTest, LinesThatNameNoFileAreLeftOut)
{
    // Empty lines and a line with an undecodable byte are skipped; a last line without an ending
    // still counts.
    WriteBytes(Path("OldFile.dat"), "/a.ruv\r\n\r\n/bad\x81.ruv\r\n/b.ruv\n/c.ruv");
    LoadRecentFiles();
    EXPECT_EQ(gRecentFiles, (TList{"/a.ruv", "/b.ruv", "/c.ruv"}));

    // On saving, a name with no GBK form or with a line break is left out, and the rest stay in
    // order.
    gRecentFiles = {"/a.ruv", "/가.ruv", "/x\ny.ruv", "/b.ruv"};  // Hangul has no GBK code
    ASSERT_TRUE(SaveRecentFiles());
    EXPECT_EQ(ReadBytes(Path("OldFile.dat")), "/a.ruv\r\n/b.ruv\r\n");
}

TEST_F(RecentFilesTest, NoFileGivesAnEmptyList)
{
    gRecentFiles = {"stale"};
    LoadRecentFiles();
    EXPECT_TRUE(gRecentFiles.empty());
}

TEST_F(RecentFilesTest, FailedSaveKeepsTheEarlierFile)
{
    WriteBytes(Path("OldFile.dat"), "/kept.ruv\r\n");
    // Pointing the program folder at a missing directory makes the save fail without touching the
    // file in the real folder.
    SetProgramFolder(Path("missing"));
    gRecentFiles = {"/new.ruv"};
    EXPECT_FALSE(SaveRecentFiles());
    EXPECT_EQ(ReadBytes(Path("OldFile.dat")), "/kept.ruv\r\n");
}

}  // namespace
