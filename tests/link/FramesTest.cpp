/*
 * Checks how the link builds its byte frames. ByteSum adds bytes modulo 256, optionally only up to
 * a count. AccumulateChecksum returns a frame's final byte and adds bytes to a running sum.
 * CommandFrame lays out the command byte, the data count, the data and the sum. BytesToHexText
 * turns bytes into hex text. The parameter frame tests set fields of the global gTestParam, call
 * BuildParamFrame and compare the result, whose byte 73 is the ByteSum of bytes 0 to 72; since the
 * frame comes from shared state, the fixture resets it before and after each test.
 */
#include "link/Frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "platform/TempFolder.h"

using Bytes = std::vector<std::uint8_t>;

TEST(ByteSum, SumsModulo256AndHandlesShortCounts)
{
    EXPECT_EQ(ByteSum(Bytes{0x70, 0x00}), 0x70);
    EXPECT_EQ(ByteSum(Bytes{0x93, 0x00}), 0x93);
    EXPECT_EQ(ByteSum(Bytes{0x1E, 0x01, 0x00}), 0x1F);
    // 0xFF + 0x02 + 0x7F = 0x180; only the low byte, 0x80, is kept.
    EXPECT_EQ(ByteSum(Bytes{0xFF, 0x02, 0x7F}), 0x80);
    // A count of 0 and a count of 1 both sum only the first byte.
    EXPECT_EQ(ByteSum(Bytes{0x12, 0x34}, 0), 0x12);
    EXPECT_EQ(ByteSum(Bytes{0x12, 0x34}, 1), 0x12);
    EXPECT_EQ(ByteSum(Bytes{0x12, 0x34}, 9), 0x46);  // a count past the end stops at the end
    EXPECT_EQ(ByteSum(Bytes{}), 0);
}

TEST(AccumulateChecksum, ReturnsTheFrameSumByteAndAddsTheRest)
{
    std::uint8_t sum = 0;
    // With true the last byte is the frame's own sum: it is returned and left out, so sum gets
    // 0x1E + 0x01 + 0x00 = 0x1F.
    EXPECT_EQ(AccumulateChecksum(Bytes{0x1E, 0x01, 0x00, 0x1F}, true, sum), 0x1F);
    EXPECT_EQ(sum, 0x1F);

    sum = 0x10;  // the caller clears it; what is there is added to
    // With false every byte is added, the last one too: 0x10 + 0xF0 + 0x20 + 0x05 = 0x125, kept as
    // 0x25, and the last byte is still returned.
    EXPECT_EQ(AccumulateChecksum(Bytes{0xF0, 0x20, 0x05}, false, sum), 0x05);
    EXPECT_EQ(sum, 0x25);

    sum = 0x42;
    // An empty frame returns 0 and leaves the running sum as it was.
    EXPECT_EQ(AccumulateChecksum(Bytes{}, true, sum), 0);
    EXPECT_EQ(sum, 0x42);
}

TEST(CommandFrame, CarriesCountDataAndSum)
{
    EXPECT_EQ(CommandFrame(cmdGetBreakState), (Bytes{0x70, 0x00, 0x70}));
    EXPECT_EQ(CommandFrame(cmdSourcePower, {0}), (Bytes{0x1E, 0x01, 0x00, 0x1F}));
    EXPECT_EQ(CommandFrame(cmdGetContact, {11}), (Bytes{0x44, 0x01, 0x0B, 0x50}));
    // 0x40 + 0x02 + 0x07 + 0x03 = 0x4C.
    EXPECT_EQ(CommandFrame(cmdReadRecordPart, {7, 3}), (Bytes{0x40, 0x02, 0x07, 0x03, 0x4C}));
}

TEST(BytesToHexText, TwoUpperCaseDigitsAndABlankPerByte)
{
    EXPECT_EQ(BytesToHexText(Bytes{0x14, 0x47, 0x0A, 0xFF}), "14 47 0A FF ");
    EXPECT_EQ(BytesToHexText(Bytes{}), "");
}

class ParamFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }

    // Starts from a value-initialized frame, so any byte BuildParamFrame leaves unwritten compares
    // as 0.
    TParamFrame Build()
    {
        TParamFrame frame{};
        BuildParamFrame(frame);
        return frame;
    }
};

// The settings of a first start (no Ruv.ini), byte by byte.
TEST_F(ParamFrameTest, DefaultSettingsFrame)
{
    // Loading from an empty temporary folder gives the settings of a first start; the program
    // folder is cleared again at once so that nothing later looks in the temporary folder.
    TTempFolder folder;
    SetProgramFolder(folder.Root().string());
    LoadSettings();
    SetProgramFolder("");
    const TParamFrame frame = Build();
    const Bytes expected = {
        0x14, 0x47, 0x03, 0x01, 0x05, 0x05, 0x01, 0x00, 0x01, 0x14, 0x00, 0x64,  // the documented beginning
        1, 1, 100, 5, 0, 0, 100, 10, 10, 18, 0x19, 0x00, 50, 0x05, 0xDC,        // source .. travel scaling
        0, 1, 30, 1, 5, 1, 1,                                                   // triggers
        1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0,                               // break and display flags
        0, 43, 0, 0x00, 36, 10, 0, 0x00, 72, 90, 1,                             // switch type
        0, 0x01, 0x2C, 0x01, 0x2C, 2, 0x00, 0xC8, 0x01, 0x2C, 0x00, 60, 0x00, 110,  // operation, voltages
    };
    ASSERT_EQ(expected.size(), 73u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 73), expected);
    EXPECT_EQ(frame[73], ByteSum(expected));
}

// Each field lands on its own bytes, and wide fields go high byte first or as their low byte alone.
TEST_F(ParamFrameTest, EveryFieldHasItsPlace)
{
    // Each case names a field, sets it, and gives the offset and bytes it must produce; a wide
    // field given one byte sends only its low byte, as iMinRes = 300 (0x012C) giving 0x2C or
    // iTrigCurrent = 261 (0x0105) giving 0x05.
    struct Case {
        const char* field;
        std::function<void(TTestParam&)> set;
        std::size_t offset;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"iM2TestNum", [](TTestParam& p) { p.iM2TestNum = 0x1234; }, 10, {0x12, 0x34}},
        {"iSourceMode", [](TTestParam& p) { p.iSourceMode = 2; }, 12, {2}},
        {"iM3TestTime", [](TTestParam& p) { p.iM3TestTime = 120; }, 15, {120}},
        {"iMinRes", [](TTestParam& p) { p.iMinRes = 300; }, 18, {0x2C}},
        {"iTestResLength", [](TTestParam& p) { p.iTestResLength = 50; }, 23, {0x00, 0x32}},
        {"iTestResDistance", [](TTestParam& p) { p.iTestResDistance = 1500; }, 25, {0x05, 0xDC}},
        {"iTrigCurrent", [](TTestParam& p) { p.iTrigCurrent = 261; }, 31, {0x05}},
        {"iTimeDisplay1..4", [](TTestParam& p) { p.TimeDisplay(1) = 1, p.TimeDisplay(4) = 1; }, 34, {1, 0, 0, 1}},
        {"iMaxSpeedDisplay", [](TTestParam& p) { p.iMaxSpeedDisplay = 7; }, 47, {7}},
        {"iHeFenDian", [](TTestParam& p) { p.iHeFenDian = 1; }, 48, {1}},
        {"iClosePreS", [](TTestParam& p) { p.iClosePreS = 0x0102; }, 51, {0x01, 0x02}},
        {"iCloseStartPer", [](TTestParam& p) { p.iCloseStartPer = 266; }, 53, {0x0A}},
        {"iOpenLastS", [](TTestParam& p) { p.iOpenLastS = 72; }, 55, {0x00, 72}},
        {"iMaxSpeedMode", [](TTestParam& p) { p.iMaxSpeedMode = 1; }, 58, {1}},
        {"iOperateMode", [](TTestParam& p) { p.iOperateMode = 4; }, 59, {4}},
        {"iCloseTime", [](TTestParam& p) { p.iCloseTime = 300; }, 60, {0x01, 0x2C}},
        {"iOpenTime", [](TTestParam& p) { p.iOpenTime = 301; }, 62, {0x01, 0x2D}},
        {"iHFSetup", [](TTestParam& p) { p.iHFSetup = 2; }, 64, {2}},
        {"iCloseOpenDelay", [](TTestParam& p) { p.iCloseOpenDelay = 200; }, 65, {0x00, 0xC8}},
        {"iOpenCloseDelay", [](TTestParam& p) { p.iOpenCloseDelay = 300; }, 67, {0x01, 0x2C}},
        {"iIniVoltage", [](TTestParam& p) { p.iIniVoltage = 60; }, 69, {0x00, 60}},
        {"iSourceShow", [](TTestParam& p) { p.iSourceShow = 0x0203; }, 71, {0x02, 0x03}},
    };
    // The frame of the reset state, against which every byte outside the field's range is
    // compared.
    const TParamFrame empty = Build();
    for (const Case& c : cases) {
        ResetSharedState();
        c.set(gTestParam);
        const TParamFrame frame = Build();
        for (std::size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(frame[c.offset + i], c.bytes[i]) << c.field << " byte " << i;
        // Bytes 0 and 1 are left out; every other data byte outside the field's own range must
        // match the reset frame, so a field that spills into a neighbour fails here.
        for (std::size_t i = 2; i < 73; ++i) {
            const bool own = i >= c.offset && i < c.offset + c.bytes.size();
            if (!own) {
                EXPECT_EQ(frame[i], empty[i]) << c.field << " touched byte " << i;
            }
        }
        // The sum is checked again because each field changes it.
        EXPECT_EQ(frame[73], ByteSum(frame, 73)) << c.field;
    }
}

// Fields without a place in the frame, time displays 5 to 12 among them (1 to 4 go to bytes 34 to
// 37), must leave every byte, the sum included, as in the reset frame.
TEST_F(ParamFrameTest, FieldsTheInstrumentDoesNotTakeAreNotSent)
{
    const TParamFrame empty = Build();
    gTestParam.iM1StartVoltage = 220;
    gTestParam.iTouchVoltageType = 1;
    for (int k = 5; k <= 12; ++k) gTestParam.TimeDisplay(k) = 1;
    gTestParam.strSpeedFile = "abc";
    gTestParam.strRemark = "remark";
    EXPECT_EQ(Build(), empty);
}
