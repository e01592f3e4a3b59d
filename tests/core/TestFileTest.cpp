/*
 * Round-trip and failure tests for the test-data file that SaveTestFile writes from the shared
 * test globals and LoadTestFile reads back into them. The file is a fixed head of
 * kTestFileHeadBytes (279, the end of the last text slot) followed by 15 arrays, each a 4-byte
 * claimed length and then its bytes, in the order volt, current, travel, then channels 1 to 12.
 * TMemorySnapshot copies every global a load may touch, so a failed load can be checked to have
 * changed nothing. Faults from SystemCallFaults make fsync and read fail on request, to test the
 * reasons given to the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>
#include <sys/stat.h>

#include "CoreFixture.h"
#include "SystemCallFaults.h"
#include "core/GbkText.h"
#include "core/LittleEndian.h"
#include "core/RecordFields.h"
#include "core/Settings.h"
#include "core/SwitchFile.h"
#include "core/TestFile.h"

namespace {

// Bytes run seed, seed+31, seed+62, … modulo 256, so buffers made with different seeds differ and
// a swapped or shifted array shows up in a comparison.
TByteBuffer Frame(std::size_t length, std::uint8_t seed)
{
    TByteBuffer frame(length);
    for (std::size_t i = 0; i < length; ++i) frame[i] = static_cast<std::uint8_t>(seed + i * 31);
    return frame;
}

// Each member's initializer copies the global as it stands when the snapshot is built, so
// TMemorySnapshot{} taken after a call compared with one taken before tells whether the call
// changed memory.
struct TMemorySnapshot {
    TTestParam param = gTestParam;
    TByteBuffer volt = gVoltData, curr = gCurrData, travel = gTravelData;
    std::array<TByteBuffer, kBreakCount + 1> chan = gChanData;

    bool operator==(const TMemorySnapshot&) const = default;
};

class TestFileTest : public CoreFixture {
protected:
    // A test of iM3TestTime x 0.1 s with the given breaks acquired.
    void FillTest(std::uint8_t testTime, std::initializer_list<int> breaks)
    {
        // Start from defaults so fields left over from an earlier test cannot change the file.
        gTestParam = DefaultTestParam();
        gTestParam.iM3TestTime = testTime;
        // testTime tenths of a second at 1000 samples per unit: 5 gives n = 5000, volt and current
        // 5004 bytes, travel 10004, each listed break 5005.
        const std::size_t n = std::size_t{testTime} * 1000;
        gVoltData = Frame(n + 4, 1);
        gCurrData = Frame(n + 4, 2);
        gTravelData = Frame(2 * n + 4, 3);
        // Breaks not listed must be empty, so their arrays are stored as a bare length.
        for (TByteBuffer& chan : gChanData) chan.clear();
        for (int k : breaks) gChanData[static_cast<std::size_t>(k)] = Frame(n + 5, static_cast<std::uint8_t>(10 + k));
    }

    // A file of the given head and arrays, each array written with its claimed length.
    static std::string FileBytes(const std::string& head, const std::vector<std::pair<std::int32_t, std::string>>& arrays)
    {
        // The lengths are written as given and need not match the content, so files that lie about
        // their lengths can be built.
        std::string bytes = head;
        for (const auto& [claimed, content] : arrays) {
            AppendInt32(bytes, claimed);
            bytes += content;
        }
        return bytes;
    }
};

TEST_F(TestFileTest, FileSizeFollowsTheBuffers)
{
    // Expected size: 279 head + 5004 + 5004 + 10004 + 3 × 5005 for breaks 1, 5 and 9 + 15 × 4
    // length fields = 35366.
    FillTest(5, {1, 5, 9});
    ASSERT_TRUE(SaveTestFile(Path("a.ruv")));
    EXPECT_EQ(std::filesystem::file_size(Path("a.ruv")), 35366u);
}

TEST_F(TestFileTest, HeadHoldsEachFieldAtItsOffset)
{
    gTestParam = DefaultTestParam();
    gTestParam.iTestMode = 0xA1;
    gTestParam.iM1StartVoltage = 0x01020304;
    gTestParam.iM2TestNum = -2;
    gTestParam.iMinRes = 0x0A0B0C0D;
    gTestParam.iFixedParam = 0x7E;
    gTestParam.TimeDisplay(1) = 0x31;
    gTestParam.TimeDisplay(12) = 0x3C;
    gTestParam.iMaxSpeedDisplay = 0x46;
    gTestParam.strSpeedFile = Utf8ToGbk("真空");
    gTestParam.iClosePreS = 0x5F;
    gTestParam.iMaxSpeedMode = 0x6D;
    gTestParam.iOperateMode = 0x6E;
    gTestParam.iSourceShow = 0x11223344;
    gTestParam.strDuanluAddr = "ADDR";
    gTestParam.strTestDate = "2026-12-12 13:00";
    gTestParam.strRemark = "not stored";
    gTestParam.strDuanluType = "not stored";
    ASSERT_TRUE(SaveTestFile(Path("h.ruv")));
    const std::string bytes = ReadBytes(Path("h.ruv"));
    // With default parameters and empty buffers only the head and 15 zero lengths remain.
    ASSERT_EQ(bytes.size(), kTestFileHeadBytes + 15 * 4);

    auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    auto intAt = [&](std::size_t at) { return Int32At(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)); };
    // A text slot is a length byte followed by the text, so the text starts one byte after the
    // slot's offset.
    auto textAt = [&](std::size_t at) { return bytes.substr(at + 1, byteAt(at)); };
    EXPECT_EQ(byteAt(0), 0xA1);
    EXPECT_EQ(intAt(2), 0x01020304);
    EXPECT_EQ(intAt(12), -2);
    EXPECT_EQ(intAt(23), 0x0A0B0C0D);
    EXPECT_EQ(byteAt(30), 0x7E);
    EXPECT_EQ(byteAt(49), 0x31);
    EXPECT_EQ(byteAt(60), 0x3C);
    EXPECT_EQ(byteAt(70), 0x46);
    EXPECT_EQ(textAt(71), gTestParam.strSpeedFile);
    // iChaoCheng is not set here, so this checks the value DefaultTestParam gives it.
    EXPECT_EQ(byteAt(93), 43);  // iChaoCheng
    EXPECT_EQ(intAt(95), 0x5F);
    EXPECT_EQ(byteAt(109), 0x6D);
    EXPECT_EQ(byteAt(110), 0x6E);
    EXPECT_EQ(intAt(128), 0x11223344);
    EXPECT_EQ(textAt(132), "ADDR");
    EXPECT_EQ(textAt(258), "2026-12-12 13:00");
    // strRemark and strDuanluType have no place in the file; neither text appears anywhere in it.
    EXPECT_EQ(bytes.find("not stored"), std::string::npos);
    EXPECT_EQ(intAt(kTestFileHeadBytes), 0);  // an empty buffer is its length alone
}

// Every stored field at the offset and width the format gives it, and nothing but them in the head.
TEST_F(TestFileTest, EveryHeadFieldStandsAtItsPlace)
{
    struct TPlace {
        const char* name;
        std::size_t offset, width;
    };
    // The table lists the head in file order; the loop below checks that it tiles the head from 0
    // to kTestFileHeadBytes with no gap or overlap.
    const TPlace places[] = {
        {"iTestMode", 0, 1}, {"iM1AutoMode", 1, 1}, {"iM1StartVoltage", 2, 4},
        {"iM1VoltageOffSet", 6, 1}, {"iM1TimeOffSet", 7, 1}, {"iTestEndOpenClose", 8, 1},
        {"iTestEndOpen", 9, 1}, {"iTestEndVoltage", 10, 1}, {"iM2TimeOffSet", 11, 1},
        {"iM2TestNum", 12, 4}, {"iSourceMode", 16, 1}, {"iSVoltage", 17, 1},
        {"iVoltagepercent", 18, 1}, {"iM3TestTime", 19, 1}, {"iM3TestEntry", 20, 1},
        {"iTouchType", 21, 1}, {"iTouchVoltageType", 22, 1}, {"iMinRes", 23, 4},
        {"iMaxRes", 27, 1}, {"iMinCRes", 28, 1}, {"iMaxCRes", 29, 1},
        {"iFixedParam", 30, 1}, {"iTestResLength", 31, 4}, {"iTestResDistance", 35, 4},
        {"iResSetup", 39, 1}, {"iTrigModeVoltage", 40, 1}, {"iTrigVoltage", 41, 1},
        {"iTrigModeCurrent", 42, 1}, {"iTrigCurrent", 43, 4}, {"iTrigModeSensor", 47, 1},
        {"iTrigModeCloseOpen", 48, 1}, {"iTimeDisplay1", 49, 1}, {"iTimeDisplay2", 50, 1},
        {"iTimeDisplay3", 51, 1}, {"iTimeDisplay4", 52, 1}, {"iTimeDisplay5", 53, 1},
        {"iTimeDisplay6", 54, 1}, {"iTimeDisplay7", 55, 1}, {"iTimeDisplay8", 56, 1},
        {"iTimeDisplay9", 57, 1}, {"iTimeDisplay10", 58, 1}, {"iTimeDisplay11", 59, 1},
        {"iTimeDisplay12", 60, 1}, {"iParamDisplay", 61, 1}, {"iSwitchTimeDisplay", 62, 1},
        {"iCloseOpenTimeDisplay", 63, 1}, {"iAllDistanceDisplay", 64, 1}, {"iOpenDistanceDisplay", 65, 1},
        {"iOverDistanceDisplay", 66, 1}, {"iExcessDistanceDisplay", 67, 1}, {"iReboundDistanceDisplay", 68, 1},
        {"iSpeedDisplay", 69, 1}, {"iMaxSpeedDisplay", 70, 1}, {"strSpeedFile", 71, 21},
        {"iHeFenDian", 92, 1}, {"iChaoCheng", 93, 1}, {"iCloseVMode", 94, 1},
        {"iClosePreS", 95, 4}, {"iCloseStartPer", 99, 4}, {"iOpenVMode", 103, 1},
        {"iOpenLastS", 104, 4}, {"iOpenEndPer", 108, 1}, {"iMaxSpeedMode", 109, 1},
        {"iOperateMode", 110, 1}, {"iCloseTime", 111, 4}, {"iOpenTime", 115, 4},
        {"iHFSetup", 119, 1}, {"iCloseOpenDelay", 120, 4}, {"iOpenCloseDelay", 124, 4},
        {"iSourceShow", 128, 4}, {"strDuanluAddr", 132, 21}, {"strDuanluCoop", 153, 21},
        {"strDuanluNum", 174, 21}, {"strDuanluDate", 195, 21}, {"strUserCoop", 216, 21},
        {"strTestUser", 237, 21}, {"strTestDate", 258, 21},
    };
    std::string expected(kTestFileHeadBytes, '\0');
    std::size_t end = 0;
    for (const TPlace& place : places) {
        SCOPED_TRACE(place.name);
        ASSERT_EQ(place.offset, end);  // no gap, no overlap
        end = place.offset + place.width;
        // Each name must match a field that RecordFields describes, so a field renamed or dropped
        // there fails here by name.
        const auto fields = RecordFields();
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const TRecordField& f) { return std::string(f.name) == place.name; });
        ASSERT_NE(field, fields.end());
        std::string bytes;
        if (place.width == 21) {
            // Length is offset mod 20 plus 1, from 1 to 20, of one letter picked by the offset: at
            // offset 71 twelve 'T's, so each slot holds a different text.
            const std::string text(place.offset % 20 + 1, static_cast<char>('A' + place.offset % 26));
            gTestParam.*field->text = text;
            bytes = static_cast<char>(text.size()) + text;
        } else if (place.width == 4) {
            // The top bit makes every value negative and offset × 0x010203 sets its other bytes:
            // offset 2 gives 0x80020406, so a field stored at the wrong width, sign or offset does
            // not match.
            const auto value = static_cast<std::int32_t>(0x80000000u | (place.offset * 0x010203u));
            SetFieldNumber(gTestParam, *field, value);
            AppendInt32(bytes, value);
        } else {
            // One-byte fields get 100 plus their offset; the largest one-byte offset, 119, gives
            // 219, still within a byte.
            SetFieldNumber(gTestParam, *field, static_cast<std::int32_t>(100 + place.offset));
            AppendByte(bytes, static_cast<std::uint8_t>(100 + place.offset));
        }
        expected.replace(place.offset, bytes.size(), bytes);
    }
    ASSERT_EQ(end, kTestFileHeadBytes);
    ASSERT_TRUE(SaveTestFile(Path("head.ruv")));
    std::string head = ReadBytes(Path("head.ruv")).substr(0, kTestFileHeadBytes);
    // Bytes of a text slot past its length byte and text are filler, so they are zeroed in what
    // was read before the comparison.
    for (const TPlace& place : places)  // text filler has no meaning
        if (place.width == 21) {
            const std::size_t used = 1 + static_cast<std::uint8_t>(expected[place.offset]);
            // This replace overload puts 21 − used NUL characters over the 21 − used filler bytes.
            head.replace(place.offset + used, 21 - used, 21 - used, '\0');
        }
    EXPECT_EQ(head, expected);
}

TEST_F(TestFileTest, SaveThenLoadGivesBackTheTest)
{
    FillTest(120, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    int n = 0;
    for (const TRecordField& field : RecordFields())
        if (field.kind != TFieldKind::Text) SetFieldNumber(gTestParam, field, field.kind == TFieldKind::Integer ? -9000 - ++n : 100 + ++n);
    gTestParam.strTestUser = Utf8ToGbk("张工程师");
    gTestParam.strSpeedFile = "ZN63";
    ASSERT_TRUE(SaveTestFile(Path("full.ruv")));
    // The snapshot taken right after saving is what loading must bring back.
    const TMemorySnapshot saved;

    // Memory is spoiled after the save: fields with no place in the file, and buffers that loading
    // must replace.
    gTestParam.strRemark = "remark of memory";
    gTestParam.strDuanluType = "type of memory";
    gTestParam.iIniVoltage = 77;
    gTestParam.iTestMode = 1;
    gVoltData.clear();
    gChanData[7] = {9};
    ASSERT_TRUE(LoadTestFile(Path("full.ruv")));

    // Fields the file does not store keep what memory held before the load; everything else comes
    // from the file.
    TMemorySnapshot expected = saved;
    expected.param.strRemark = "remark of memory";
    expected.param.strDuanluType = "type of memory";
    expected.param.iIniVoltage = 77;
    EXPECT_TRUE(TMemorySnapshot{} == expected);
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(TestFileTest, ShortTestOverALongerFileLeavesOnlyTheNewContent)
{
    FillTest(120, {1, 5, 9});
    ASSERT_TRUE(SaveTestFile(Path("t.ruv")));
    FillTest(5, {1});
    ASSERT_TRUE(SaveTestFile(Path("t.ruv")));
    // The shorter save must truncate the file: 279 head, volt and current 5004 + 4 each, travel
    // 10004 + 4, break 1 5005 + 4, and 11 empty arrays of 4 bytes each.
    EXPECT_EQ(std::filesystem::file_size(Path("t.ruv")), 279u + 2 * 5008 + 10008 + 5009 + 11 * 4);
}

TEST_F(TestFileTest, FailedSaveKeepsTheEarlierFile)
{
    FillTest(5, {1});
    ASSERT_TRUE(SaveTestFile(Path("t.ruv")));
    const std::string before = ReadBytes(Path("t.ruv"));
    // A folder that does not exist and a folder standing where the file would go both make the
    // save fail.
    EXPECT_FALSE(SaveTestFile(Path("missing-folder/t.ruv")));
    std::filesystem::create_directory(Path("dir.ruv"));
    EXPECT_FALSE(SaveTestFile(Path("dir.ruv")));
    EXPECT_EQ(ReadBytes(Path("t.ruv")), before);
    // The folder then holds only t.ruv and the dir.ruv folder, so a failed save leaves no file of
    // its own behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);  // no temporaries left
}

// The caller hears of a failed save with a reason, EIO where the writer left none of its own (not
// one an earlier call left in errno); the earlier file stays.
TEST_F(TestFileTest, ASaveThatFailsWithoutAReasonGivesOne)
{
    FillTest(5, {1});
    ASSERT_TRUE(SaveTestFile(Path("t.ruv")));
    const std::string earlier = ReadBytes(Path("t.ruv"));
    FillTest(10, {1, 5});
    for (TCallFault failure : {TCallFault::FsyncWithoutReason, TCallFault::FsyncLeavingErrno}) {
        SCOPED_TRACE(static_cast<int>(failure));
        const TSystemCallFault fault(failure);
        // A stale errno from before the save must not be passed on as the save's reason.
        errno = ENOENT;  // left by an earlier call
        int error = 0;
        EXPECT_FALSE(SaveTestFile(Path("t.ruv"), &error));
        EXPECT_EQ(error, EIO);
    }
    EXPECT_EQ(ReadBytes(Path("t.ruv")), earlier);
}

TEST_F(TestFileTest, TextLengthAboveTwentyIsTakenAsTwenty)
{
    ASSERT_TRUE(SaveTestFile(Path("t.ruv")));
    std::string bytes = ReadBytes(Path("t.ruv"));
    // Offset 237 is the length byte of the strTestUser slot; 200 is larger than the 20 bytes the
    // slot can hold, so the loader reads only the 20 bytes at 238 to 257.
    bytes[237] = static_cast<char>(200);  // strTestUser
    bytes.replace(238, 20, "ABCDEFGHIJKLMNOPQRST");
    WriteBytes(Path("t.ruv"), bytes);
    ASSERT_TRUE(LoadTestFile(Path("t.ruv")));
    EXPECT_EQ(gTestParam.strTestUser, "ABCDEFGHIJKLMNOPQRST");
}

// Texts of a file from elsewhere need not be GBK: they are kept byte for byte through every file that
// stores them, and a type name that is no file name is refused rather than written somewhere else.
TEST_F(TestFileTest, TextsThatAreNotGbkSurviveEveryFile)
{
    const std::string texts[] = {
        std::string("\xFF\xFE\x81", 3),          // no GBK character at all, a lead byte at the end
        std::string("a\0b\r\nc\\n", 8),          // NUL, a line break, a backslash
        std::string("\x81\x0A\x81\x7F \"x\"", 9),  // lead bytes before bytes that cannot trail them
        std::string("\xE5\x5C\xE5", 3),           // a character ending in a backslash, then half of one
        std::string("\x80/..", 4),
    };
    // A hand-made file: an all-zero head with chosen texts, then 15 zero lengths.
    std::string head(kTestFileHeadBytes, '\0');
    head[19] = 5;  // iM3TestTime
    // Offsets of the first five information texts, strDuanluAddr to strUserCoop, as the head table
    // above gives them.
    const std::size_t infoTexts[] = {132, 153, 174, 195, 216};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        head[infoTexts[i]] = static_cast<char>(texts[i].size());
        head.replace(infoTexts[i] + 1, texts[i].size(), texts[i]);
    }
    head[71] = 4;  // strSpeedFile
    // A speed-file text with a slash and a NUL inside it, which no file name may contain.
    head.replace(72, 4, std::string("\x81/\0.", 4));
    std::string bytes = head;
    for (int i = 0; i < 15; ++i) AppendInt32(bytes, 0);
    WriteBytes(Path("odd.ruv"), bytes);

    ASSERT_TRUE(LoadTestFile(Path("odd.ruv")));
    EXPECT_EQ(gTestParam.strDuanluAddr, texts[0]);
    EXPECT_EQ(gTestParam.strDuanluCoop, texts[1]);
    EXPECT_EQ(gTestParam.strUserCoop, texts[4]);
    EXPECT_EQ(gTestParam.strSpeedFile, std::string("\x81/\0.", 4));

    ASSERT_TRUE(SaveTestFile(Path("again.ruv")));
    // Saving what was loaded gives back the same bytes, filler included, since the hand-made head
    // has zeros there too.
    EXPECT_EQ(ReadBytes(Path("again.ruv")), bytes);

    const TTestParam loaded = gTestParam;
    // Settings keep the same texts through a save and a reload; only iFixedParam comes back as 25
    // rather than the 0 of the file.
    ASSERT_TRUE(SaveSettings());
    ResetSharedState();
    LoadSettings();
    TTestParam expected = loaded;
    expected.iFixedParam = 25;
    EXPECT_EQ(gTestParam, expected);

    // Saving the switch type fails with exactly one message, whose text ends with the .switch
    // file's name and the invalid-file-name reason.
    EXPECT_FALSE(SaveSwitchType(gTestParam));
    ASSERT_EQ(messages_.Messages().size(), 1u);
    const std::string text = messages_.Messages()[0].text;
    EXPECT_EQ(text.substr(0, text.find("文件：")), "保存开关型号信息失败！\r\r");
    EXPECT_TRUE(text.ends_with(".switch\r原因：文件名不合法")) << text;
}

TEST_F(TestFileTest, ZeroLengthArraysAreEmptyBuffers)
{
    const std::string head(kTestFileHeadBytes, '\0');
    std::vector<std::pair<std::int32_t, std::string>> arrays(15, {0, ""});
    arrays[1] = {3, "abc"};
    arrays[14] = {2, "yz"};
    WriteBytes(Path("z.ruv"), FileBytes(head, arrays));
    // A non-empty volt buffer beforehand shows that a zero length empties it rather than leaving
    // it alone.
    gVoltData = {1};
    ASSERT_TRUE(LoadTestFile(Path("z.ruv")));
    EXPECT_TRUE(gVoltData.empty());
    EXPECT_EQ(gCurrData, (TByteBuffer{'a', 'b', 'c'}));
    EXPECT_EQ(gChanData[12], (TByteBuffer{'y', 'z'}));
}

// name labels the trace, make builds the bad file from the bytes of a good one, reason is the text
// LoadTestFile must report.
struct THostileCase {
    const char* name;
    std::function<std::string(const std::string& goodFile)> make;
    const char* reason;
};

// Each says what is wrong with it, shows nothing itself (the caller's message carries the reason) and
// leaves memory as it was.
TEST_F(TestFileTest, HostileFilesFailAndChangeNothing)
{
    FillTest(5, {1, 5, 9});
    ASSERT_TRUE(SaveTestFile(Path("good.ruv")));
    const std::string good = ReadBytes(Path("good.ruv"));
    // After FillTest(5, {1, 5, 9}) break 12 is empty, so its length field is the file's last 4
    // bytes.
    const std::size_t lastLength = good.size() - 4;  // gChanData12 is empty: its length is last

    // Overwrites the 4-byte length field at the given offset with another claimed length, leaving
    // every other byte of the file as it was.
    auto withLength = [](std::string bytes, std::size_t at, std::int32_t length) {
        std::string field;
        AppendInt32(field, length);
        return bytes.replace(at, 4, field);
    };
    const char* cutShort = "文件不完整，数据被截短";
    const char* notATestFile = "文件格式不是测试数据文件";
    // Shorter than the 279-byte head the file is too short; with a complete head a file missing
    // data is cut short; a length of 0x7FFFFFFF counts as cut short, while −1 and −5 count as not
    // a test file.
    const std::vector<THostileCase> cases = {
        {"empty", [](const std::string&) { return std::string(); }, "文件是空的"},
        {"200 bytes", [](const std::string& g) { return g.substr(0, 200); }, "文件太短，不是测试数据文件"},
        {"head only", [](const std::string& g) { return g.substr(0, kTestFileHeadBytes); }, cutShort},
        {"cut in a length", [](const std::string& g) { return g.substr(0, kTestFileHeadBytes + 2); }, cutShort},
        {"cut in an array", [](const std::string& g) { return g.substr(0, g.size() - 100); }, cutShort},
        {"last length past the end", [&](const std::string& g) { return withLength(g, lastLength, 5); }, cutShort},
        {"largest length", [&](const std::string& g) { return withLength(g, kTestFileHeadBytes, 0x7FFFFFFF); }, cutShort},
        {"4 GB length", [&](const std::string& g) { return withLength(g, kTestFileHeadBytes, -1); }, notATestFile},
        {"negative length", [&](const std::string& g) { return withLength(g, lastLength, -5); }, notATestFile},
    };

    // Memory is set away from defaults before the cases, so a load that reset it before failing
    // would show in the snapshot.
    gTestParam.iTestMode = 2;
    gVoltData = {7, 7};
    gChanData[3] = {3};
    for (const THostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("bad.ruv"), c.make(good));
        const TMemorySnapshot before;
        std::string reason;
        EXPECT_FALSE(LoadTestFile(Path("bad.ruv"), &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(TMemorySnapshot{} == before);
    }
    // Failures return a reason to the caller and show no message box.
    EXPECT_TRUE(messages_.Messages().empty());
}

// What is not a file of this program's at all, or one this user may not read: the system's reason
// in the operator's words. (The tests run as root, whom no permission bits stop: the system refuses
// on request.)
TEST_F(TestFileTest, MissingAndUnreadableFilesSayWhy)
{
    std::filesystem::create_directory(Path("folder.ruv"));
    WriteBytes(Path("file"), "x");
    // A named pipe stands for a path that exists but is no regular file.
    ASSERT_EQ(mkfifo(Path("fifo.ruv").c_str(), 0600), 0);
    ASSERT_TRUE(SaveTestFile(Path("t.ruv")));
    const struct {
        const char* name;
        const char* reason;
        std::optional<TCallFault> fault;
    } cases[] = {
        {"nothing.ruv", "文件不存在", {}},
        {"file/below.ruv", "文件不存在", {}},
        {"folder.ruv", "这是一个文件夹，不是文件", {}},
        {"fifo.ruv", "不是普通文件", {}},
        {"t.ruv", "没有读取权限", TCallFault::OpenForReadingRefused},
    };
    gVoltData = {7, 7};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMemorySnapshot before;
        std::string reason;
        {
            // The fault lives only for the load, so it is gone before the checks and before the
            // next case.
            std::optional<TSystemCallFault> fault;
            if (c.fault) fault.emplace(*c.fault);
            EXPECT_FALSE(LoadTestFile(Path(c.name), &reason));
        }
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(TMemorySnapshot{} == before);
    }
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(TestFileTest, AFileTheDiskCannotReadSaysSo)
{
    FillTest(5, {1});
    ASSERT_TRUE(SaveTestFile(Path("t.ruv")));
    gVoltData = {7, 7};
    const TMemorySnapshot before;
    std::string reason;
    {
        const TSystemCallFault fault(TCallFault::ReadWithEio);
        EXPECT_FALSE(LoadTestFile(Path("t.ruv"), &reason));
    }
    EXPECT_EQ(reason, "磁盘读写出错");
    EXPECT_TRUE(TMemorySnapshot{} == before);
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(TestFileTest, RandomBytesNeverCrashAndNeverHalfLoad)
{
    // A fixed seed makes every run repeat the same 300 files, so a failing round can be reproduced
    // by its number.
    std::mt19937 random(20261212);
    gTestParam.iTestMode = 2;
    gVoltData = {1, 2};
    for (int round = 0; round < 300; ++round) {
        // Lengths from 0 to 1999 bytes, some shorter than the head and some longer.
        std::string bytes(random() % 2000, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        // Plausible small lengths now and then, so that parsing goes deep into the arrays.
        for (std::size_t at = kTestFileHeadBytes; at + 4 <= bytes.size() && random() % 2; at += 4 + random() % 64) {
            std::string length;
            AppendInt32(length, static_cast<std::int32_t>(random() % 64));
            bytes.replace(at, 4, length);
        }
        WriteBytes(Path("r.ruv"), bytes);
        const TMemorySnapshot before;
        // A load that succeeds may change memory; only a failed one must leave it unchanged.
        if (!LoadTestFile(Path("r.ruv"))) {
            ASSERT_TRUE(TMemorySnapshot{} == before) << round;
        }
    }
}

}  // namespace
