/*
 * Checks the .switch files that hold one switch type's numbers: their fixed layout, reading into a
 * TSwitchType, and listing and sorting the types in a folder. It also checks SaveSwitchType, which
 * writes into SwitchTypeFolder under the type's own name and shows one message when it cannot. The
 * failure tests inject faults in system calls and check that an earlier file keeps its bytes.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "SystemCallFaults.h"
#include "core/GbkText.h"
#include "core/LittleEndian.h"
#include "core/SwitchFile.h"

namespace {

class SwitchFileTest : public CoreFixture {
protected:
    // Each field gets its own value; 0x01020304 makes byte order visible and -7 checks the sign of
    // a four-byte field.
    static TSwitchType Sample()
    {
        TSwitchType type;
        type.strSpeedFile = "AB";
        type.iHeFenDian = 1;
        type.iChaoCheng = 43;
        type.iCloseVMode = 3;
        type.iClosePreS = 0x01020304;
        type.iCloseStartPer = -7;
        type.iOpenVMode = 2;
        type.iOpenLastS = 72;
        type.iOpenEndPer = 90;
        type.iMaxSpeedMode = 1;
        return type;
    }

    void Touch(const std::string& name) { WriteBytes(Path(name), "x"); }
};

TEST_F(SwitchFileTest, FileHoldsTheNameLengthAndTheNumbers)
{
    ASSERT_TRUE(WriteSwitchFile(Path("AB.switch"), Sample()));
    const std::string bytes = ReadBytes(Path("AB.switch"));
    // Traced with Sample: byte 0 is the name's length (2 for "AB"), then single bytes and
    // four-byte numbers read with Int32At, packed without padding, so iOpenLastS starts at the odd
    // offset 13.
    ASSERT_EQ(bytes.size(), kSwitchFileBytes);
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 43);
    EXPECT_EQ(b[3], 3);
    EXPECT_EQ(Int32At(b + 4), 0x01020304);
    EXPECT_EQ(Int32At(b + 8), -7);
    EXPECT_EQ(b[12], 2);
    EXPECT_EQ(Int32At(b + 13), 72);
    EXPECT_EQ(b[17], 90);
    EXPECT_EQ(b[18], 1);

    TSwitchType read;
    read.strSpeedFile = "kept";
    ASSERT_TRUE(ReadSwitchFile(Path("AB.switch"), read));
    TSwitchType expected = Sample();
    expected.strSpeedFile = "kept";  // the name is the caller's to set
    EXPECT_EQ(read, expected);
}

TEST_F(SwitchFileTest, ShortOrMissingFilesChangeNothing)
{
    // Ten bytes are fewer than the layout needs; the short file, a missing one and a directory all
    // fail and leave read as it was.
    WriteBytes(Path("short.switch"), std::string(10, '\x05'));
    TSwitchType read = Sample();
    EXPECT_FALSE(ReadSwitchFile(Path("short.switch"), read));
    EXPECT_FALSE(ReadSwitchFile(Path("none.switch"), read));
    std::filesystem::create_directory(Path("dir.switch"));
    EXPECT_FALSE(ReadSwitchFile(Path("dir.switch"), read));
    EXPECT_EQ(read, Sample());
}

TEST_F(SwitchFileTest, ListTakesNamesWhoseFirstSwitchIsAtTheEnd)
{
    // Only names whose first ".switch", in any case, ends the name are listed, so b.switch.switch,
    // switch and .switch.bak are not; a directory with the suffix is listed too.
    for (const char* name : {"x.switch", "Y.SWITCH", "z.Switch", "readme", "b.switch.switch", "abc.switch",
                             "ABD.switch", "switch", ".switch.bak"})
        Touch(name);
    std::filesystem::create_directory(Path("folder.switch"));
    // The sort ignores case, putting abc before ABD and x, Y, z in turn.
    EXPECT_EQ(ListSwitchTypes(folder_.string()),
              (std::vector<std::string>{"abc", "ABD", "folder", "x", "Y", "z"}));
    EXPECT_TRUE(ListSwitchTypes(Path("missing")).empty());
}

TEST_F(SwitchFileTest, PunctuationSortsBeforeDigitsAndDigitsBeforeLetters)
{
    for (const char* name : {"ZNb.switch", "ZN1.switch", "zn_2.switch", "ZNA.switch", "ZN~.switch", "ZN 3.switch"})
        Touch(name);
    // Space, underscore and tilde come before digits and letters even though '~' is above them in
    // ASCII, and case is ignored.
    EXPECT_EQ(ListSwitchTypes(folder_.string()),
              (std::vector<std::string>{"ZN 3", "zn_2", "ZN~", "ZN1", "ZNA", "ZNb"}));
}

TEST_F(SwitchFileTest, ChineseNamesSortInCodePageOrder)
{
    for (const char* name : {"真空.switch", "SF6.switch", "断路器.switch", "安全.switch"}) Touch(name);
    // GBK orders the common characters by pinyin: an (安), duan (断), zhen (真).
    EXPECT_EQ(ListSwitchTypes(folder_.string() + "/"), (std::vector<std::string>{"SF6", "安全", "断路器", "真空"}));
}

TEST_F(SwitchFileTest, SaveSwitchTypeStoresUnderItsOwnName)
{
    TSwitchType type = Sample();
    type.strSpeedFile = Utf8ToGbk("真空断路器");
    std::filesystem::create_directory(Path("开关型号"));
    // A longer earlier file is replaced whole: its size afterwards is exactly kSwitchFileBytes.
    WriteBytes(Path("开关型号/真空断路器.switch"), std::string(100, 'x'));

    ASSERT_TRUE(SaveSwitchType(type));
    const std::string bytes = ReadBytes(Path("开关型号/真空断路器.switch"));
    ASSERT_EQ(bytes.size(), kSwitchFileBytes);
    EXPECT_EQ(bytes[0], 10);  // five Chinese characters, ten GBK bytes
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(SwitchFileTest, SaveSwitchTypeCreatesTheFolder)
{
    // SaveSwitchType creates the missing type folder inside the program folder.
    ASSERT_TRUE(SaveSwitchType(Sample()));
    EXPECT_EQ(std::filesystem::file_size(Path("开关型号/AB.switch")), kSwitchFileBytes);
    EXPECT_EQ(ListSwitchTypes(SwitchTypeFolder()), std::vector<std::string>{"AB"});
}

// A type listed from a file whose extension is written in capitals is that file, for reading and for
// saving, although names of this platform's files are case-sensitive.
TEST_F(SwitchFileTest, ATypeIsItsListedFileWhateverTheExtensionsCase)
{
    std::filesystem::create_directory(Path("开关型号"));
    const std::string upper = Path("开关型号/Y.SWITCH");
    ASSERT_TRUE(WriteSwitchFile(upper, Sample()));
    // The stem must match exactly while the extension's case does not, so "y" names a new
    // lowercase file.
    EXPECT_EQ(SwitchTypeFile(SwitchTypeFolder(), "Y"), upper);
    EXPECT_EQ(SwitchTypeFile(SwitchTypeFolder(), "y"), Path("开关型号/y.switch"));  // another name
    EXPECT_EQ(SwitchTypeFile(SwitchTypeFolder(), "new"), Path("开关型号/new.switch"));

    TSwitchType type = Sample();
    type.strSpeedFile = "Y";
    type.iChaoCheng = 55;
    ASSERT_TRUE(SaveSwitchType(type));
    // Saving type Y rewrote Y.SWITCH instead of adding Y.switch, so only one entry is listed.
    EXPECT_EQ(ListSwitchTypes(SwitchTypeFolder()), std::vector<std::string>{"Y"});
    TSwitchType read;
    ASSERT_TRUE(ReadSwitchFile(SwitchTypeFile(SwitchTypeFolder(), "Y"), read));
    EXPECT_EQ(read.iChaoCheng, 55);
}

TEST_F(SwitchFileTest, NamesThatAreNoFileNameAreRefused)
{
    // Empty and dot names, either slash, and control characters are refused with a message that
    // shows the path the name would give.
    for (const char* name : {"", ".", "..", "../escape", "a/b", "..\\escape", "tab\there", "bell\a"}) {
        SCOPED_TRACE(name);
        messages_.Clear();
        TSwitchType type = Sample();
        type.strSpeedFile = name;
        EXPECT_FALSE(SaveSwitchType(type));
        ASSERT_EQ(messages_.Messages().size(), 1u);
        EXPECT_EQ(messages_.Messages()[0].text,
                  "保存开关型号信息失败！\r\r文件：" + Path("开关型号/") + name + ".switch\r原因：文件名不合法");
        EXPECT_EQ(messages_.Messages()[0].icon, TMsgIcon::Information);
    }
    EXPECT_FALSE(std::filesystem::exists(Path("escape.switch")));
    // No refused name left a file in the type folder.
    EXPECT_TRUE(!std::filesystem::exists(Path("开关型号")) || std::filesystem::is_empty(Path("开关型号")));
}

TEST_F(SwitchFileTest, FailedSaveIsReported)
{
    // Two missing levels above the type folder make the save fail with one message.
    SetProgramFolder(Path("missing/deeper"));
    EXPECT_FALSE(SaveSwitchType(Sample()));
    ASSERT_EQ(messages_.Messages().size(), 1u);
    EXPECT_EQ(messages_.Messages()[0].caption, "TavmeterV1.2");
}

// A type that cannot be written names its file and why, beneath the message; an earlier file of
// that type stays as it was.
TEST_F(SwitchFileTest, AFailedSaveNamesTheFileAndTheReason)
{
    // A plain file where the type folder belongs gives the not-a-folder reason.
    WriteBytes(Path("开关型号"), "a file where the folder should be");
    EXPECT_FALSE(SaveSwitchType(Sample()));
    std::filesystem::remove(Path("开关型号"));
    ASSERT_TRUE(SaveSwitchType(Sample()));
    const std::string earlier = ReadBytes(Path("开关型号/AB.switch"));
    // Making the file read-only gives the permission reason, and the earlier bytes must stay.
    std::filesystem::permissions(Path("开关型号/AB.switch"), std::filesystem::perms::owner_read);
    TSwitchType changed = Sample();
    changed.iChaoCheng = 99;
    EXPECT_FALSE(SaveSwitchType(changed));

    ASSERT_EQ(messages_.Messages().size(), 2u);
    EXPECT_EQ(messages_.Messages()[0].text,
              "保存开关型号信息失败！\r\r文件：" + Path("开关型号/AB.switch") + "\r原因：路径中有一项不是文件夹");
    EXPECT_EQ(messages_.Messages()[1].text, "保存开关型号信息失败！\r\r文件：" + Path("开关型号/AB.switch") + "\r原因：没有写入权限");
    for (const TMessage& message : messages_.Messages()) {
        EXPECT_EQ(message.caption, "TavmeterV1.2");
        EXPECT_EQ(message.icon, TMsgIcon::Information);
    }
    EXPECT_EQ(ReadBytes(Path("开关型号/AB.switch")), earlier);
}

// A write that fails without a reason is a failure all the same, said with the reason of a disk that
// could not be written (not one an earlier call left in errno); the earlier file stays.
TEST_F(SwitchFileTest, AWriteThatFailsWithoutAReasonIsReportedAsFailed)
{
    ASSERT_TRUE(SaveSwitchType(Sample()));
    const std::string earlier = ReadBytes(Path("开关型号/AB.switch"));
    TSwitchType changed = Sample();
    changed.iChaoCheng = 99;
    // Both faults are reported with the disk read/write reason: fsync failing with errno 0, and
    // fsync failing while errno still holds an earlier value.
    for (TCallFault failure : {TCallFault::FsyncWithoutReason, TCallFault::FsyncLeavingErrno}) {
        SCOPED_TRACE(static_cast<int>(failure));
        messages_.Clear();
        {
            // The fault lasts only for this block, so the reads after it run normally.
            const TSystemCallFault fault(failure);
            EXPECT_FALSE(SaveSwitchType(changed));
        }
        ASSERT_EQ(messages_.Messages().size(), 1u);
        EXPECT_EQ(messages_.Messages()[0].text, "保存开关型号信息失败！\r\r文件：" + Path("开关型号/AB.switch") + "\r原因：磁盘读写出错");
        EXPECT_EQ(ReadBytes(Path("开关型号/AB.switch")), earlier);
    }
}

}  // namespace
