// What the test run decides without a line: the channels it fetches and how it asks for them, the
// checks on the frames that came, how the break-state reply reads, and the test date it stamps.
#include <gtest/gtest.h>

#include <QLocale>

#include "core/GbkText.h"
#include "core/RecordFields.h"
#include "dialogs/AcquisitionPlan.h"
#include "dialogs/BreakStates.h"
#include "dialogs/UTestDate.h"

namespace {

// One row of the parameterized plan test. channels lists every channel index in fetch order. kk
// lists the third command byte of each request for channel 3 or above. name is both the printed
// value and the generated test name.
struct TPlanCase {
    const char* name;
    std::uint8_t testTime;
    std::vector<int> enabledBreaks;  // 1..12
    std::vector<int> channels;
    std::vector<std::uint8_t> kk;    // of the contact requests, in order
};

// gtest finds this PrintTo by argument-dependent lookup, so a failing case is printed by its name
// rather than as raw struct bytes.
void PrintTo(const TPlanCase& c, std::ostream* os) { *os << c.name; }

class AcquisitionPlanTest : public testing::TestWithParam<TPlanCase> {};

TEST_P(AcquisitionPlanTest, FetchesTheChannelsOfTheTestTimeAndTheEnables)
{
    const TPlanCase& c = GetParam();
    TTestParam param = DefaultTestParam();
    param.iM3TestTime = c.testTime;
    // Clearing every enable first leaves only the listed breaks switched on, whatever
    // DefaultTestParam enables.
    param.iTimeDisplay.fill(0);
    for (int k : c.enabledBreaks) param.TimeDisplay(k) = 1;

    std::vector<int> channels;
    std::vector<std::uint8_t> kk;
    for (const TChannelRequest& request : AcquisitionRequests(param)) {
        channels.push_back(request.channel);
        // Channels 0 to 2 are the analogue curves with their own three-byte requests; only
        // requests for channel 3 and above are checked here as four-byte contact requests.
        if (request.channel >= 3) {
            ASSERT_EQ(request.command.size(), 4u);
            EXPECT_EQ(request.command[0], 0x44);
            EXPECT_EQ(request.command[1], 0x01);
            // The last byte is the sum of the first three: 0x44 + 0x01 + kk = 0x45 + kk, so kk 8
            // must end in 0x4D; the cast keeps the comparison to one byte.
            EXPECT_EQ(request.command[3], static_cast<std::uint8_t>(0x45 + request.command[2]));
            kk.push_back(request.command[2]);
        }
    }
    // Vectors compare element by element, so the plan must issue its requests in exactly this
    // order, not just the same set.
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(kk, c.kk);
}

const std::vector<int> kAllBreaks = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The rows show channel = break + 2. At 50 and 60, kk is break − 1, so breaks 1, 5, 9 give kk 0,
// 4, 8. At 80 and 120, only breaks 1, 5 and 9 are fetched, and kk counts them 0, 1, 2. Break 1
// missing drops kk 0 but keeps 1 and 2, and break 12 alone fetches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcquisitionPlanTest,
    testing::Values(
        TPlanCase{"HalfSecondFirstBreakOfEachPhase", 50, {1, 5, 9}, {0, 1, 2, 3, 7, 11}, {0, 4, 8}},
        TPlanCase{"SixSecondsAllBreaks", 60, kAllBreaks, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        TPlanCase{"EightSecondsAllBreaks", 80, kAllBreaks, {0, 1, 2, 3, 7, 11}, {0, 1, 2}},
        TPlanCase{"EightSecondsWithoutA1", 80, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 1, 2, 7, 11}, {1, 2}},
        TPlanCase{"NoBreakEnabled", 5, {}, {0, 1, 2}, {}},
        TPlanCase{"OnlyLastBreakOfC", 120, {12}, {0, 1, 2}, {}}),
    [](const testing::TestParamInfo<TPlanCase>& info) { return std::string(info.param.name); });

// Every analogue request is its code, a zero and a sum equal to the code. They lead the list even
// with the default enables.
TEST(AcquisitionRequests, AnalogueCurvesAreAskedForByTheirOwnCodes)
{
    const std::vector<TChannelRequest> requests = AcquisitionRequests(DefaultTestParam());
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].command, (TByteBuffer{0x46, 0x00, 0x46}));
    EXPECT_EQ(requests[1].command, (TByteBuffer{0x48, 0x00, 0x48}));
    EXPECT_EQ(requests[2].command, (TByteBuffer{0x4A, 0x00, 0x4A}));
}

// Break k is channel k + 2 and lands in gChanData[k]. ChannelBuffer(3) is gChanData[1] and
// ChannelBuffer(14) is gChanData[12]. The error word for channel 4 is A2, for 7 is B1 and for 14
// is C4, so the breaks run in phases of four.
TEST(AcquisitionChannels, ErrorWordsAndBuffersFollowTheChannelIndex)
{
    EXPECT_EQ(ChannelErrorWord(0), "电压、");
    EXPECT_EQ(ChannelErrorWord(1), "电流、");
    EXPECT_EQ(ChannelErrorWord(2), "行程、");
    EXPECT_EQ(ChannelErrorWord(4), "A2、");
    EXPECT_EQ(ChannelErrorWord(7), "B1、");
    EXPECT_EQ(ChannelErrorWord(14), "C4、");
    EXPECT_EQ(&ChannelBuffer(0), &gVoltData);
    EXPECT_EQ(&ChannelBuffer(1), &gCurrData);
    EXPECT_EQ(&ChannelBuffer(2), &gTravelData);
    EXPECT_EQ(&ChannelBuffer(3), &gChanData[1]);
    EXPECT_EQ(&ChannelBuffer(14), &gChanData[12]);
}

TEST(FrameCheck, ComparesTheSumOfAllButTheLastByteWithTheLastByte)
{
    // 'F' 00 00, samples 0x80 0x90, sum 0x46 + 0x80 + 0x90 = 0x156 -> 0x56.
    const TFrameCheck good = CheckFrame({0x46, 0x00, 0x00, 0x80, 0x90, 0x56});
    EXPECT_TRUE(good.Good());
    EXPECT_EQ(good.calculated, 0x56);
    // A wrong last byte leaves calculated unchanged at 0x56 and reports the received byte
    // separately, so a message can show both.
    const TFrameCheck bad = CheckFrame({0x46, 0x00, 0x00, 0x80, 0x90, 0xA9});
    EXPECT_FALSE(bad.Good());
    EXPECT_EQ(bad.calculated, 0x56);
    EXPECT_EQ(bad.received, 0xA9);
    // The sum is printed as two upper-case hex digits, zero-padded, so 0x0A reads 0A.
    EXPECT_EQ(ChecksumText(0x56), "校验码:56");
    EXPECT_EQ(ChecksumText(0x0A), "校验码:0A");
}

TEST(BreakLook, ReadsOneBitPerBreakOfASoundReply)
{
    TTestParam param = DefaultTestParam();
    param.iTimeDisplay.fill(1);
    param.TimeDisplay(6) = 0;
    // 0x71 + 0x02 + 0x05 + 0x08 = 0x80, the last byte, so the reply is sound. In 0x05, bits 0 and
    // 2 stand for breaks 1 and 3, and in 0x08, bit 3 of the next byte stands for break 12.
    const TByteBuffer reply = {0x71, 0x02, 0x05, 0x08, 0x80};  // A1, A3 and C4 closed
    EXPECT_TRUE(BreakStateReplySound(reply));
    EXPECT_EQ(BreakLook(param, reply, 1), TBreakLook::Closed);
    EXPECT_EQ(BreakLook(param, reply, 2), TBreakLook::Open);
    EXPECT_EQ(BreakLook(param, reply, 3), TBreakLook::Closed);
    // The enable is checked before the reply bit: break 6 is switched off, so it reads Disabled
    // whatever the reply says.
    EXPECT_EQ(BreakLook(param, reply, 6), TBreakLook::Disabled);
    EXPECT_EQ(BreakLook(param, reply, 9), TBreakLook::Open);
    EXPECT_EQ(BreakLook(param, reply, 12), TBreakLook::Closed);
}

TEST(BreakLook, AnEnabledBreakIsUnknownWithoutASoundReply)
{
    TTestParam param = DefaultTestParam();
    // Each of these fails a different rule. The first is empty and the second has four bytes
    // instead of five. The third ends in 0x79 where the sum is 0x78. The fourth starts with 0x11
    // although its sum is right. The fifth has a good sum at the fifth byte but a sixth byte.
    const std::pair<const char*, TByteBuffer> replies[] = {
        {"none", {}},
        {"cut short", {0x71, 0x02, 0x05, 0x00}},
        {"bad sum", {0x71, 0x02, 0x05, 0x00, 0x79}},
        {"another reply", {0x11, 0x02, 0x05, 0x00, 0x18}},
        {"too long", {0x71, 0x02, 0x05, 0x00, 0x78, 0x00}},
    };
    for (const auto& [name, reply] : replies) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(BreakStateReplySound(reply));
        EXPECT_EQ(BreakLook(param, reply, 1), TBreakLook::Unknown);
        // Even without a sound reply, a disabled break still reads Disabled, never Unknown.
        EXPECT_EQ(BreakLook(param, reply, 2), TBreakLook::Disabled);  // not in use by default
    }
}

TEST(TestDate, SystemDateAndTimeWithSecondsAndNoZone)
{
    const QDateTime when(QDate(2024, 5, 12), QTime(14, 3, 5));
    // TestDateText returns GBK bytes, hence the conversion. The expected texts are the locale's
    // short date with a seconds-bearing time and no zone.
    EXPECT_EQ(GbkToUtf8(TestDateText(when, QLocale(QStringLiteral("zh_CN")))), "2024/5/12 14:03:05");
    EXPECT_EQ(GbkToUtf8(TestDateText(when, QLocale(QStringLiteral("en_US")))), "5/12/24 2:03:05 PM");
    EXPECT_EQ(GbkToUtf8(TestDateText(when, QLocale(QStringLiteral("de_DE")))), "12.05.24 14:03:05");
}

TEST(TestDate, KeepsToTwentyBytesOfWholeCharacters)
{
    const QDateTime when(QDate(2024, 12, 12), QTime(22, 3, 5));
    // These locales put multi-byte characters into their date formats, so each result must fit 20
    // bytes and still decode with no invalid sequence.
    for (const char* name : {"C", "zh_TW", "ja_JP", "zh_CN", "ko_KR"}) {
        SCOPED_TRACE(name);
        const std::string text = TestDateText(when, QLocale(QString::fromLatin1(name)));
        EXPECT_LE(text.size(), 20u);
        std::size_t invalid = 0;
        GbkToUtf8(text, &invalid);
        EXPECT_EQ(invalid, 0u);
    }
    // Nineteen bytes and a two-byte character: the character does not fit.
    const std::string gbk = std::string(19, '1') + "\xB2\xE2";
    // Only one byte of room is left at 20, so CutGbk drops the whole two-byte character rather
    // than keep half of it; at 21 it fits.
    EXPECT_EQ(CutGbk(gbk, 20), std::string(19, '1'));
    EXPECT_EQ(CutGbk(gbk, 21), gbk);
    // With a limit of 3, the second two-byte character would end at byte 4, so only the first pair
    // is kept.
    EXPECT_EQ(CutGbk("\xB2\xE2\xCA\xD4", 3), "\xB2\xE2");
}

}  // namespace
