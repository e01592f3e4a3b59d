/*
 * Checks the wire form of a switch type: a name becomes a fixed run of instrument codes, and a
 * slot frame carries the slot, an in-use byte, those codes, the parameter bytes and a closing byte
 * sum. Decoding reads the shared reply buffer gSwitchReply, so each test fills it before calling
 * DecodeSwitchName or DecodeSwitchParams.
 */
#include "link/SwitchTypeWire.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/Frames.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// Encodes only the name of an otherwise default type and copies every code out, filler included.
Bytes Codes(const std::string& name)
{
    TSwitchType type;
    type.strSpeedFile = name;
    TSwitchNameCodes codes;
    EncodeSwitchName(type, codes);
    return Bytes(codes.begin(), codes.end());
}

Bytes Padded(Bytes codes)
{
    // Pads an expected list with filler to the full code count, as short names are sent.
    codes.resize(kSwitchNameCodes, kFillerCode);
    return codes;
}

}  // namespace

class SwitchTypeWireTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a reply left in gSwitchReply by one test from being decoded by
    // the next.
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

TEST_F(SwitchTypeWireTest, NamesEncodeToInstrumentCodes)
{
    struct Case {
        std::string name;
        Bytes codes;
    };
    // Letters map by position whatever their case, and digits follow on: in "AB12-3", A and B give
    // 1 and 2, '1', '2' and '3' give 27, 28 and 29, and '-' gives 50.
    const std::vector<Case> cases = {
        {"AB12-3", Padded({1, 2, 27, 28, 50, 29})},
        {"zZ09*#&, /()", {26, 26, 36, 35, 41, 42, 43, 45, 44, 49, 51, 52}},
        {"abcdefghijklmnopqrst", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // only the first 12 are sent
        {"\xB6\xCF\xC2\xB7\xC6\xF7", Padded({})},                          // Chinese only: all filler
        {"\xB5\x41x", Padded({24})},       // a GBK pair whose trail byte is 'A' stays skipped whole
        {"a.b!c", Padded({1, 2, 3})},      // characters without a code leave no gap
        {std::string("a\0b", 3), Padded({1, 46, 2})},
        {"", Padded({})},
    };
    for (const Case& c : cases) EXPECT_EQ(Codes(c.name), c.codes) << c.name;
}

TEST_F(SwitchTypeWireTest, SlotReplyNameDecodesInLowerCase)
{
    TSwitchType type;
    type.strSpeedFile = "AB12-3";
    const TSwitchSlotFrame frame = BuildSwitchSlotFrame(5, type);
    gSwitchReply.assign(frame.begin(), frame.end());
    // Replacing the first byte makes the built frame pass for the instrument's answer to a slot
    // read.
    gSwitchReply[0] = cmdReadSwitchSlot;
    std::string name = "old";
    ASSERT_TRUE(DecodeSwitchName(name));
    EXPECT_EQ(name, "ab12-3");

    const TSwitchSlotFrame empty = BuildDeleteSlotFrame(5);
    gSwitchReply.assign(empty.begin(), empty.end());
    // Byte 3 marks the slot in use; forced to 1, an all-filler name decodes as an empty string.
    gSwitchReply[3] = 1;
    ASSERT_TRUE(DecodeSwitchName(name));
    EXPECT_EQ(name, "");
}

TEST_F(SwitchTypeWireTest, NameIsNotDecodedFromAnEmptySlotOrAShortReply)
{
    std::string name = "kept";
    {
        const TSwitchSlotFrame empty = BuildDeleteSlotFrame(1);
        gSwitchReply.assign(empty.begin(), empty.end());
    }
    EXPECT_FALSE(DecodeSwitchName(name));
    gSwitchReply = {0x1D, 0x00, 0x30, 0x10, 0x50, 0xBD};  // a contrast reply left behind
    EXPECT_FALSE(DecodeSwitchName(name));
    EXPECT_EQ(name, "kept");
}

TEST_F(SwitchTypeWireTest, ParametersRoundTripThroughTheSlotFrame)
{
    TSwitchType type;
    type.strSpeedFile = "x";
    type.iHeFenDian = 1;
    type.iChaoCheng = 43;
    type.iCloseVMode = 3;
    type.iOpenVMode = 2;
    type.iClosePreS = 0x0124;
    type.iOpenLastS = 72;
    type.iCloseStartPer = 10;
    type.iOpenEndPer = 90;
    type.iMaxSpeedMode = 1;
    const TSwitchSlotFrame frame = BuildSwitchSlotFrame(40, type);
    // Slot 40 is sent as 39, and byte 3 is 1 for a filled slot.
    EXPECT_EQ((Bytes{frame[0], frame[1], frame[2], frame[3]}), (Bytes{0x16, 0x18, 39, 1}));
    // Two-byte parameters go high byte first: 0x0124 becomes 0x01, 0x24 and 72 becomes 0, 72.
    EXPECT_EQ(Bytes(frame.begin() + 16, frame.begin() + 26), (Bytes{1, 43, 3, 2, 0x01, 0x24, 0, 72, 10, 90}));
    EXPECT_EQ(frame[26], ByteSum(frame, 26));

    gSwitchReply.assign(frame.begin(), frame.end());
    TSwitchType back;
    back.iMaxSpeedMode = 0;
    back.strSpeedFile = "unchanged";
    DecodeSwitchParams(back);
    TSwitchType expected = type;
    expected.iMaxSpeedMode = 0;  // not carried
    expected.strSpeedFile = "unchanged";
    EXPECT_EQ(back, expected);
}

TEST_F(SwitchTypeWireTest, WideParametersKeepTheirLowBytesAndShortRepliesChangeNothing)
{
    TSwitchType type;
    type.iCloseStartPer = 300;
    TSwitchParamBytes bytes;
    EncodeSwitchParams(bytes, type);
    // Only the low byte is kept: 300 - 256 = 44.
    EXPECT_EQ(bytes[8], 44);

    // Twenty-six bytes is one short of a full frame with its sum, so decoding leaves the type as
    // it was.
    gSwitchReply.assign(26, 0xFF);
    TSwitchType untouched = type;
    DecodeSwitchParams(untouched);
    EXPECT_EQ(untouched, type);
}

TEST_F(SwitchTypeWireTest, DeleteFrameCarriesFillerAndZeros)
{
    const TSwitchSlotFrame frame = BuildDeleteSlotFrame(1);
    Bytes expected(26, 0x00);
    expected[0] = 0x16;
    expected[1] = 0x18;
    std::fill(expected.begin() + 4, expected.begin() + 16, 0x2E);
    expected.push_back(ByteSum(expected));
    EXPECT_EQ(Bytes(frame.begin(), frame.end()), expected);
}
