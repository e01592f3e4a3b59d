// Results over generated tests: whatever the settings and the curves (empty, cut short, all 96, full),
// the computation never fails, never reads outside a buffer (the sanitizer build checks every read;
// buffers are kept at their exact size), never writes a non-number, and depends on nothing but the
// samples: the header bytes and checksum of the frames do not change any result.

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "SampleFixture.h"
#include "analysis/ResultDisplay.h"
#include "analysis/TResultModel.h"

namespace {

class TGenerator {
public:
    explicit TGenerator(unsigned Seed) : rng_(Seed) {}

    int Pick(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng_); }
    template <typename T, std::size_t K>
    T OneOf(const T (&Values)[K]) { return Values[static_cast<std::size_t>(Pick(0, K - 1))]; }
    // Mostly a value a set-up dialog allows; now and then one only a damaged file could hold.
    std::int32_t Setting(int Lo, int Hi)
    {
        const std::int32_t extremes[] = {INT32_MIN, -1, INT32_MAX, 214748365, -214748364};
        return Pick(0, 9) == 0 ? OneOf(extremes) : Pick(Lo, Hi);
    }

    void Settings()
    {
        const std::uint8_t times[] = {0, 1, 2, 5, 6};
        fixture::NewRecord(OneOf(times));
        TTestParam& p = gTestParam;
        p.iOperateMode = static_cast<std::uint8_t>(Pick(0, 5));
        p.iTouchType = static_cast<std::uint8_t>(Pick(0, 3));
        p.iTouchVoltageType = static_cast<std::uint8_t>(Pick(0, 1));
        p.iCloseVMode = static_cast<std::uint8_t>(Pick(0, 5));
        p.iOpenVMode = static_cast<std::uint8_t>(Pick(0, 5));
        p.iHeFenDian = static_cast<std::uint8_t>(Pick(0, 1));
        p.iChaoCheng = static_cast<std::uint8_t>(Pick(0, 40));
        p.iClosePreS = Setting(0, 100);
        p.iCloseStartPer = Setting(0, 100);
        p.iOpenLastS = Setting(0, 100);
        p.iOpenEndPer = static_cast<std::uint8_t>(Pick(0, 100));
        p.iMaxSpeedMode = static_cast<std::uint8_t>(Pick(0, 2));
        p.iResSetup = static_cast<std::uint8_t>(Pick(0, 1));
        p.iTestResLength = Setting(0, 300);
        p.iTestResDistance = Setting(0, 3000);
        p.iM3TestEntry = static_cast<std::uint8_t>(Pick(0, 12));
        p.iTrigVoltage = static_cast<std::uint8_t>(Pick(0, 255));
        p.iTrigCurrent = Setting(0, 200);
        p.iMinRes = Setting(0, 500);
        p.iMaxRes = static_cast<std::uint8_t>(Pick(0, 100));
        p.iMinCRes = static_cast<std::uint8_t>(Pick(0, 99));
        p.iMaxCRes = static_cast<std::uint8_t>(Pick(0, 99));
        p.iHFSetup = static_cast<std::uint8_t>(Pick(0, 3));
        p.iOpenCloseDelay = Setting(0, 700);
        p.iCloseOpenDelay = Setting(0, 700);
        for (auto& flag : p.iTimeDisplay) flag = static_cast<std::uint8_t>(Pick(0, 2));
        fixture::SetSummaryDisplay([this] { return Pick(0, 1); });
    }

    // A step curve of random levels, one of the shapes a buffer can have after a transfer.
    std::vector<std::int32_t> Curve(std::int32_t N, const std::vector<std::int32_t>& Levels)
    {
        const int shape = Pick(0, 9);
        if (shape == 0) return {};
        std::int32_t length = shape == 1 ? Pick(0, std::max(N - 1, 0)) : N;
        std::vector<std::int32_t> v(static_cast<std::size_t>(length));
        if (shape == 2) {
            std::fill(v.begin(), v.end(), 96);
            return v;
        }
        std::int32_t level = Levels[static_cast<std::size_t>(Pick(0, static_cast<int>(Levels.size()) - 1))];
        for (std::int32_t i = 0; i < length; ++i) {
            if (Pick(0, 400) == 0) level = Levels[static_cast<std::size_t>(Pick(0, static_cast<int>(Levels.size()) - 1))];
            v[static_cast<std::size_t>(i)] = level;
        }
        return v;
    }

    std::vector<std::int32_t> TravelCurve(std::int32_t N)
    {
        std::vector<std::int32_t> v = Curve(N, {0, 1, 50, 200, 1000, 2048, 3000, 4095, 65535});
        // Strokes rather than steps most of the time.
        if (!v.empty() && Pick(0, 1)) {
            const std::int32_t from = Pick(0, static_cast<int>(v.size()) - 1);
            const std::int32_t to = Pick(from, static_cast<int>(v.size()) - 1);
            const std::int32_t a = Pick(0, 4095), b = Pick(0, 4095);
            v = fixture::Polyline(static_cast<std::int32_t>(v.size()), {{0, a}, {from, a}, {to, b}});
        }
        return v;
    }

    void Buffers()
    {
        const std::int32_t n = SampleCount();
        fixture::SetVoltage(Curve(n, {0, 1, 50, 100, 200, 255}));
        fixture::SetCurrent(Curve(n, {0, 5, 13, 64, 128, 255}));
        fixture::SetTravel(TravelCurve(n));
        for (int k = 1; k <= kBreakCount; ++k) fixture::SetContact(k, Curve(n, {0, 12, 20, 51, 95, 96, 97, 127, 182, 229, 255}));
        // A missing buffer is empty, not a bare frame.
        for (TByteBuffer* b : Buffers15())
            if (b->size() <= 5) b->clear();
    }

    // Header bytes and the checksum of every frame set to random values.
    void ScrambleFrameBytes()
    {
        for (int i = 0; i < 15; ++i) {
            TByteBuffer& b = *Buffers15()[static_cast<std::size_t>(i)];
            if (b.empty()) continue;
            const std::size_t header = i >= 3 ? 4 : 3;
            for (std::size_t j = 0; j < std::min(header, b.size()); ++j) b[j] = static_cast<std::uint8_t>(Pick(0, 255));
            b.back() = static_cast<std::uint8_t>(Pick(0, 255));
        }
    }

    static std::vector<TByteBuffer*> Buffers15()
    {
        std::vector<TByteBuffer*> all{&gVoltData, &gCurrData, &gTravelData};
        for (int k = 1; k <= kBreakCount; ++k) all.push_back(&gChanData[static_cast<std::size_t>(k)]);
        return all;
    }

private:
    std::mt19937 rng_;
};

struct TOutcome {
    std::map<std::string, std::string> Texts;
    std::array<std::int32_t, kBreakCount + 1> ContactTime;
    std::array<std::int32_t, 4> SyncTime;
    std::array<std::int32_t, 7> Travel;
};

TOutcome Compute()
{
    gContactTime.fill(0);
    gSyncTime.fill(0);
    gTravelStartAvg = gTravelEndAvg = gTravelAtContact = 0;
    gTravelExtreme1 = gTravelExtreme1Index = gTravelExtreme2 = gTravelExtreme2Index = 0;
    for (TByteBuffer* b : TGenerator::Buffers15()) b->shrink_to_fit();
    TResultModel results;
    CalculateAndShow(results);
    return {results.Texts(), gContactTime, gSyncTime,
            {gTravelStartAvg, gTravelEndAvg, gTravelAtContact, gTravelExtreme1, gTravelExtreme1Index,
             gTravelExtreme2, gTravelExtreme2Index}};
}

}  // namespace

TEST(GeneratedCurves, ResultsDependOnTheSamplesOnlyAndAreAlwaysNumbers)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TGenerator gen(seed);
        gen.Settings();
        gen.Buffers();
        std::vector<TByteBuffer> acquired;
        for (TByteBuffer* b : TGenerator::Buffers15()) acquired.push_back(*b);

        const TOutcome first = Compute();
        for (const auto& [name, text] : first.Texts) {
            EXPECT_FALSE(text.empty()) << name;
            EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << name << " = " << text;
        }
        // Only the travel curve may have been turned; the other curves stay as acquired.
        for (std::size_t i = 0; i < acquired.size(); ++i) {
            if (i == 2) continue;
            EXPECT_EQ(*TGenerator::Buffers15()[i], acquired[i]) << "buffer " << i;
        }

        for (std::size_t i = 0; i < acquired.size(); ++i) *TGenerator::Buffers15()[i] = acquired[i];
        gen.ScrambleFrameBytes();
        const TOutcome again = Compute();
        EXPECT_EQ(again.Texts, first.Texts);
        EXPECT_EQ(again.ContactTime, first.ContactTime);
        EXPECT_EQ(again.SyncTime, first.SyncTime);
        EXPECT_EQ(again.Travel, first.Travel);
    }
}
