#include "link/InstrumentRecord.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "link/ReceiveStateMachine.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

struct RunEntry {
    int position;
    std::uint8_t value;
};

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
    std::vector<RunEntry> rising;
    for (int j = 0; j < 64; ++j) rising.push_back({j * 2, static_cast<std::uint8_t>(j)});
    Bytes risingSamples;
    for (int j = 0; j < 63; ++j) risingSamples.insert(risingSamples.end(), 2, static_cast<std::uint8_t>(j));
    risingSamples.insert(risingSamples.end(), 200 + 1 - 126, 7);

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

    TByteBuffer tiny(3, 7);
    const auto block = Block({{0, 1}, {0, 1}});
    ExpandContactRuns(tiny, TContactRunBlock(block));
    EXPECT_EQ(tiny, (TByteBuffer{7, 7, 7}));
}

class DecodeInstrumentRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }

    static Bytes Record(std::uint8_t testTime)
    {
        Bytes record(kRecordHeaderSize, 0);
        record[0] = 'K';
        const std::uint8_t name[] = {1, 2, 27, 28, 50, 29, 46, 46, 46, 46, 46, 46};
        for (std::size_t i = 0; i < 12; ++i) {
            record[kRecordNameOffset + 2 * i] = name[i];
            record[kRecordNameOffset + 2 * i - 1] = 0x99;  // the unread first byte of each slot
        }
        for (std::size_t i = 0; i < kRecordParamCount; ++i) {
            record[kRecordParamOffset + 2 * i] = static_cast<std::uint8_t>(200 + i);
            record[kRecordParamOffset + 2 * i - 1] = 0x77;
        }
        record[kRecordParamOffset] = testTime;
        for (int k = 1; k <= 12; ++k) {
            const auto block = Block({{0, 0}, {static_cast<int>(k * 10), 255}, {static_cast<int>(k * 10), 0}});
            std::copy(block.begin(), block.end(), record.begin() + kContactRunBlockOffset + kContactRunBlockSize * (k - 1));
        }
        return record;
    }
};

TEST_F(DecodeInstrumentRecordTest, FillsNameParametersAndChannels)
{
    gTestParam.iTestMode = 3;
    gTestParam.iSourceShow = 110;
    gTestParam.TimeDisplay(5) = 1;
    gTestParam.strDuanluAddr = "site";
    gRecordData = Record(50);
    std::string name;
    DecodeInstrumentRecord(name);
    EXPECT_EQ(name, "ab12-3");
    EXPECT_EQ(gTestParam.iM3TestTime, 50);
    EXPECT_EQ(gTestParam.iM3TestEntry, 201);
    EXPECT_EQ(gTestParam.iMinRes, 203);
    EXPECT_EQ(gTestParam.TimeDisplay(4), 220);
    EXPECT_EQ(gTestParam.iHeFenDian, 231);
    EXPECT_EQ(gTestParam.iClosePreS, 234);
    EXPECT_EQ(gTestParam.iMaxSpeedMode, 239);
    EXPECT_EQ(gTestParam.iOpenCloseDelay, 245);
    // Fields the record does not carry keep their values.
    EXPECT_EQ(gTestParam.iTestMode, 3);
    EXPECT_EQ(gTestParam.iSourceShow, 110);
    EXPECT_EQ(gTestParam.TimeDisplay(5), 1);
    EXPECT_EQ(gTestParam.strDuanluAddr, "site");
    for (int k = 1; k <= 12; ++k) {
        const TByteBuffer& channel = gChanData[static_cast<std::size_t>(k)];
        ASSERT_EQ(channel.size(), 50005u) << k;
        EXPECT_EQ(channel[4 + k * 10 - 1], 0) << k;
        EXPECT_EQ(channel[4 + k * 10], 255) << k;
        EXPECT_EQ(channel.back(), 255) << k;
    }
}

TEST_F(DecodeInstrumentRecordTest, ShortPartOnlyEmptiesTheName)
{
    gRecordData = Record(50);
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
        gRecordData.resize(static_cast<std::size_t>(kRecordHeaderSize) - 2 + random() % 5);
        for (auto& byte : gRecordData) byte = static_cast<std::uint8_t>(random());
        gRecordData[kRecordParamOffset] = static_cast<std::uint8_t>(random() % 4);  // keep the rounds small
        std::string name;
        DecodeInstrumentRecord(name);
        EXPECT_LE(name.size(), 12u);
        if (gRecordData.size() >= static_cast<std::size_t>(kRecordHeaderSize)) {
            for (int k = 1; k <= 12; ++k) EXPECT_EQ(gChanData[static_cast<std::size_t>(k)].size(), gTestParam.iM3TestTime * 1000u + 5);
        }
    }
}
