/*
 * Checks how a stored instrument record part is decoded into the global test parameters, the
 * record name and twelve contact channels. ExpandContactRuns turns a block of 4-byte run entries
 * (position low byte, position high byte, value, unused byte) into samples, writing a channel
 * buffer from index 4 on. DecodeInstrumentRecord reads gRecordData, fills gTestParam and
 * gChanData[1..12] and hands back the name. Block and Samples build the run blocks and the
 * expected sample lists, and the decode fixture resets shared state around each test.
 */
#include "link/InstrumentRecord.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/RecordFields.h"
#include "link/ReceiveStateMachine.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

struct RunEntry {
    int position;
    std::uint8_t value;
};

// Entry j takes bytes 4j to 4j + 3; the fourth holds 0xEE, which the expected samples never depend
// on, and every byte after the last entry stays zero.
std::array<std::uint8_t, kContactRunBlockSize> Block(const std::vector<RunEntry>& runs)
{
    std::array<std::uint8_t, kContactRunBlockSize> block{};
    for (std::size_t j = 0; j < runs.size(); ++j) {
        block[4 * j] = static_cast<std::uint8_t>(runs[j].position & 0xFF);
        block[4 * j + 1] = static_cast<std::uint8_t>(runs[j].position >> 8);
        block[4 * j + 2] = runs[j].value;
        block[4 * j + 3] = 0xEE;
    }
    return block;
}

// Samples of a channel of n samples after expanding runs into a buffer prefilled with 7.
Bytes Expand(const std::vector<RunEntry>& runs, std::size_t n)
{
    // Size n + 5 leaves n + 1 samples after the four leading bytes, which must keep their 7.
    TByteBuffer channel(n + 5, 7);
    const auto block = Block(runs);
    ExpandContactRuns(channel, TContactRunBlock(block));
    EXPECT_EQ(Bytes(channel.begin(), channel.begin() + 4), (Bytes{7, 7, 7, 7}));
    return Bytes(channel.begin() + 4, channel.end());
}

Bytes Samples(std::initializer_list<std::pair<std::size_t, std::uint8_t>> pieces)
{
    Bytes samples;
    for (auto [count, value] : pieces) samples.insert(samples.end(), count, value);
    return samples;
}

}  // namespace

TEST(ExpandContactRuns, RunLengthEdgeCases)
{
    struct Case {
        const char* what;
        std::vector<RunEntry> runs;
        std::size_t n;
        Bytes samples;
    };
    // 64 entries at positions 0, 2, ..., 126 and no repeated position: the 63 gaps give 2 samples
    // each of values 0 to 62 (126 samples), the last value 63 is never written, and the remaining
    // 201 - 126 = 75 samples keep their 7.
    std::vector<RunEntry> rising;
    for (int j = 0; j < 64; ++j) rising.push_back({j * 2, static_cast<std::uint8_t>(j)});
    Bytes risingSamples;
    for (int j = 0; j < 63; ++j) risingSamples.insert(risingSamples.end(), 2, static_cast<std::uint8_t>(j));
    risingSamples.insert(risingSamples.end(), 200 + 1 - 126, 7);

    // A value runs until the next entry's position and only the difference counts: 600 - 500 gives
    // 100 samples from the start. A repeated position ends the list and fills the rest with the
    // value before it, a run is cut at the end (150 becomes 51), and a falling position writes
    // nothing: after 10 of value 1, the entry {10, 2} is skipped, then 3 of value 3 (5 to 8) and
    // 18 of value 4.
    const std::vector<Case> cases = {
        {"repeat ends the list and fills to the end", {{0, 0}, {100, 255}, {100, 9}}, 200,
         Samples({{100, 0}, {101, 255}})},
        {"only differences of positions count", {{500, 1}, {600, 2}, {600, 0}}, 300, Samples({{100, 1}, {201, 2}})},
        {"runs longer than the buffer are cut", {{0, 1}, {250, 2}, {400, 3}, {400, 0}}, 300,
         Samples({{250, 1}, {51, 2}})},
        {"64 rising entries: 63 runs, the rest untouched", rising, 200, risingSamples},
        {"a falling position writes nothing", {{0, 1}, {10, 2}, {5, 3}, {8, 4}, {8, 0}}, 30,
         Samples({{10, 1}, {3, 3}, {18, 4}})},
        {"an empty block fills everything with its first value", {}, 20, Samples({{21, 0}})},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.runs, c.n), c.samples) << c.what;

    // Three bytes are fewer than the four leading ones, so nothing at all may be written.
    TByteBuffer tiny(3, 7);
    const auto block = Block({{0, 1}, {0, 1}});
    ExpandContactRuns(tiny, TContactRunBlock(block));
    EXPECT_EQ(tiny, (TByteBuffer{7, 7, 7}));
}

// A part 0 laid out by hand from the record's published table: every byte the decoder must not read
// holds 0xA5, the 46 parameters hold 46 different values, the name has codes with and without a
// character, and each channel has its own runs.
class DecodeInstrumentRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }

    struct ParameterByte {
        std::size_t offset;
        std::uint8_t value;
    };
    static constexpr ParameterByte kParameters[46] = {
        {27, 3},   {29, 11},  {31, 2},   {33, 201}, {35, 12},  {37, 13},  {39, 14},  {41, 25},  {43, 50},
        {45, 150}, {47, 1},   {49, 4},   {51, 30},  {53, 5},   {55, 6},   {57, 7},   {59, 8},   {61, 9},
        {63, 10},  {65, 15},  {67, 16},  {69, 17},  {71, 18},  {73, 19},  {75, 20},  {77, 21},  {79, 22},
        {81, 23},  {83, 24},  {85, 26},  {87, 27},  {89, 28},  {91, 43},  {93, 31},  {95, 36},  {97, 32},
        {99, 33},  {101, 72}, {103, 90}, {105, 34}, {107, 35}, {109, 100}, {111, 110}, {113, 37}, {115, 200},
        {117, 250},
    };
    // z n 7 0 - blank ( # ) / filler, and 37, a code without a character.
    static constexpr std::uint8_t kNameCodes[12] = {26, 14, 33, 36, 50, 44, 51, 42, 52, 49, 46, 37};

    // Channel k closes at sample 100k, bounces open for 3 samples after 5 and settles at 250 - k.
    static int CloseAt(int k) { return 100 * k; }

    // Byte 0 'K', name codes at bytes 3, 5, ..., 25, the 46 parameters at odd offsets 27 to 117,
    // channel k's 256-byte block at 119 + 256(k - 1), which for k = 12 ends at 3190, and the sum
    // of bytes 0 to 3190 in byte 3191.
    static Bytes Record()
    {
        Bytes record(3192, 0xA5);
        record[0] = 'K';
        for (std::size_t i = 0; i < 12; ++i) record[3 + 2 * i] = kNameCodes[i];
        for (const ParameterByte& p : kParameters) record[p.offset] = p.value;
        for (int k = 1; k <= 12; ++k) {
            const int at = CloseAt(k);
            const auto block = Block({{0, 0}, {at, 200}, {at + 5, 10}, {at + 8, static_cast<std::uint8_t>(250 - k)},
                                      {at + 8, 0x5A}});
            // Entries after the closing one keep the filler: the list has ended.
            std::copy(block.begin(), block.begin() + 5 * 4, record.begin() + 119 + 256 * (k - 1));
        }
        // The sum is modulo 256 over every byte before it, including the 0xA5 filler.
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < 3191; ++i) sum = static_cast<std::uint8_t>(sum + record[i]);
        record[3191] = sum;
        return record;
    }
};

TEST_F(DecodeInstrumentRecordTest, EveryParameterTheNameAndEveryChannel)
{
    // Test mode, source display, time display 5 and the site text are not in the record and must
    // come out unchanged; expected takes the kParameters values in their order.
    gTestParam = DefaultTestParam();
    gTestParam.iTestMode = 2;
    gTestParam.iSourceShow = 220;
    gTestParam.TimeDisplay(5) = 1;
    gTestParam.strDuanluAddr = "site";
    TTestParam expected = gTestParam;
    expected.iM3TestTime = 3;
    expected.iM3TestEntry = 11;
    expected.iTouchType = 2;
    expected.iMinRes = 201;
    expected.iMaxRes = 12;
    expected.iMinCRes = 13;
    expected.iMaxCRes = 14;
    expected.iFixedParam = 25;
    expected.iTestResLength = 50;
    expected.iTestResDistance = 150;
    expected.iResSetup = 1;
    expected.iTrigModeVoltage = 4;
    expected.iTrigVoltage = 30;
    expected.iTrigModeCurrent = 5;
    expected.iTrigCurrent = 6;
    expected.iTrigModeSensor = 7;
    expected.iTrigModeCloseOpen = 8;
    expected.TimeDisplay(1) = 9;
    expected.TimeDisplay(2) = 10;
    expected.TimeDisplay(3) = 15;
    expected.TimeDisplay(4) = 16;
    expected.iParamDisplay = 17;
    expected.iSwitchTimeDisplay = 18;
    expected.iCloseOpenTimeDisplay = 19;
    expected.iAllDistanceDisplay = 20;
    expected.iOpenDistanceDisplay = 21;
    expected.iOverDistanceDisplay = 22;
    expected.iExcessDistanceDisplay = 23;
    expected.iReboundDistanceDisplay = 24;
    expected.iSpeedDisplay = 26;
    expected.iMaxSpeedDisplay = 27;
    expected.iHeFenDian = 28;
    expected.iChaoCheng = 43;
    expected.iCloseVMode = 31;
    expected.iClosePreS = 36;
    expected.iCloseStartPer = 32;
    expected.iOpenVMode = 33;
    expected.iOpenLastS = 72;
    expected.iOpenEndPer = 90;
    expected.iMaxSpeedMode = 34;
    expected.iOperateMode = 35;
    expected.iCloseTime = 100;
    expected.iOpenTime = 110;
    expected.iHFSetup = 37;
    expected.iCloseOpenDelay = 200;
    expected.iOpenCloseDelay = 250;

    gRecordData = Record();
    std::string name;
    DecodeInstrumentRecord(name);
    EXPECT_EQ(name, "zn70- (#)/");
    // Text fields are left to the whole comparison below.
    for (const TRecordField& field : RecordFields()) {
        if (field.kind == TFieldKind::Text) continue;
        EXPECT_EQ(FieldNumber(gTestParam, field), FieldNumber(expected, field)) << field.name;
    }
    EXPECT_TRUE(gTestParam == expected);  // the texts too

    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("channel " + std::to_string(k));
        const TByteBuffer& channel = gChanData[static_cast<std::size_t>(k)];
        // Byte 27 decodes to an iM3TestTime of 3, and each channel is sized iM3TestTime * 1000 +
        // 5.
        ASSERT_EQ(channel.size(), 3005u);  // N + 5 for the record's own 0.3 s
        const int at = CloseAt(k);
        // n + 1 = 3001 samples: at zeros, 5 of 200, 3 of 10, then 3001 - at - 8 of 250 - k up to
        // the end.
        const Bytes samples =
            Samples({{static_cast<std::size_t>(at), 0}, {5, 200}, {3, 10}, {static_cast<std::size_t>(3001 - at - 8), static_cast<std::uint8_t>(250 - k)}});
        EXPECT_EQ(Bytes(channel.begin(), channel.begin() + 4), (Bytes{0, 0, 0, 0}));
        EXPECT_EQ(Bytes(channel.begin() + 4, channel.end()), samples);
    }
}

// One byte short of 3192: the decoder only empties the name and leaves parameters and channels
// alone.
TEST_F(DecodeInstrumentRecordTest, ShortPartOnlyEmptiesTheName)
{
    gRecordData = Record();
    gRecordData.pop_back();
    gTestParam.iM3TestTime = 5;
    std::string name = "previous";
    DecodeInstrumentRecord(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(gTestParam.iM3TestTime, 5);
    EXPECT_TRUE(gChanData[1].empty());
}

TEST_F(DecodeInstrumentRecordTest, HostileRecordsStayInsideTheirBuffers)
{
    std::mt19937 random(99);
    for (int round = 0; round < 200; ++round) {
        // Lengths from two below to two above kRecordHeaderSize, so both short and full parts are
        // tried with random bytes.
        gRecordData.resize(static_cast<std::size_t>(kRecordHeaderSize) - 2 + random() % 5);
        for (auto& byte : gRecordData) byte = static_cast<std::uint8_t>(random());
        gRecordData[27] = static_cast<std::uint8_t>(random() % 4);  // the test time: keep the rounds small
        std::string name;
        DecodeInstrumentRecord(name);
        EXPECT_LE(name.size(), 12u);
        // Only a part of full length sizes the channels, each by the test time just decoded from
        // byte 27.
        if (gRecordData.size() >= static_cast<std::size_t>(kRecordHeaderSize)) {
            for (int k = 1; k <= 12; ++k) EXPECT_EQ(gChanData[static_cast<std::size_t>(k)].size(), gTestParam.iM3TestTime * 1000u + 5);
        }
    }
}
