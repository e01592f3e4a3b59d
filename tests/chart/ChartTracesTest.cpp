// The series the chart's traces build from the sample buffers, checked without painting.
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/SampleAccess.h"
#include "analysis/SampleFixture.h"
#include "platform/chart/TChartAxis.h"
#include "platform/chart/TChartSeries.h"
#include "ui/UChartPanel.h"
#include "ui/UChartTraces.h"

namespace {

using fixture::TStep;

// At 10 samples per ms, sample i sits at X = i/10 ms (2001 → 200.1), and 10000 samples give the
// 1000 ms axis maximum. kLast bounds the drawn samples: a contact trace has kLast + 1 points and a
// tenth-sample curve has (kLast + 9) / 10 = 999.
constexpr std::int32_t kN = 10000;  // a 1.0 s record
constexpr std::int32_t kLast = kN - 14;

std::vector<std::int32_t> Contact(std::initializer_list<TStep> steps) { return fixture::Steps(kN, steps); }

// Level A up to sample From, a straight line to B at sample To, B after it.
std::vector<std::int32_t> Ramp(std::int32_t From, std::int32_t A, std::int32_t To, std::int32_t B)
{
    return fixture::Polyline(kN, {{From, A}, {To, B}});
}

class ChartTraces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a fresh 10 (1.0 s) record with every break switched on by
        // TimeDisplay 1; iTestResLength 50 is the 50 mm sensor the travel and speed figures use.
        fixture::NewRecord(10);
        gTestParam.iTestResLength = 50;
        for (int k = 1; k <= kBreakCount; ++k) gTestParam.TimeDisplay(k) = 1;
        // Drawing sets the range of this axis, which the tests read back as Maximum() 1000.
        frame.bottom = &bottom;
    }

    double Level(float fraction) const { return frame.Level(fraction); }

    TTraceFrame frame;
    TChartAxis bottom;
    TChartSeries series{"s", qRgb(1, 2, 3)};
};

TEST_F(ChartTraces, LaneAndBandFractionsOfTheLeftAxis)
{
    struct Lane {
        int k;
        float open, closed;
    };
    // Lane k runs from (120 − 5k)/120 open to (124 − 5k)/120 closed: lane 1 is 115/120..119/120
    // and lane 12 is 60/120..64/120. Each lane is 4/120 tall, with a 1/120 gap to the next.
    for (const Lane& lane : {Lane{1, 0.958333f, 0.991667f}, Lane{2, 0.916667f, 0.95f}, Lane{12, 0.5f, 0.533333f}}) {
        EXPECT_NEAR(ChartBands::LaneOpen(lane.k), lane.open, 1e-6) << lane.k;
        EXPECT_NEAR(ChartBands::LaneClosed(lane.k), lane.closed, 1e-6) << lane.k;
    }
    for (int k = 1; k < kBreakCount; ++k)
        EXPECT_NEAR(ChartBands::LaneOpen(k) - ChartBands::LaneClosed(k + 1), 1.0 / 120, 1e-6) << k;
    // The travel band spans 20/120..59/120, just below lane 12, and the coil band spans
    // 1/120..19/120 below that.
    EXPECT_NEAR(ChartBands::kTravelLower, 0.166667, 1e-6);
    EXPECT_NEAR(ChartBands::kTravelUpper, 0.491667, 1e-6);
    EXPECT_NEAR(ChartBands::kCoilLower, 0.00833333, 1e-7);
    EXPECT_NEAR(ChartBands::kCoilUpper, 0.158333, 1e-6);

    // A level is a fraction of the axis range above its minimum.
    frame.leftMinimum = 2;
    frame.leftMaximum = 26;
    // 2 + 0.5 × (26 − 2) = 14.
    EXPECT_NEAR(frame.Level(0.5f), 14.0, 1e-9);
}

TEST_F(ChartTraces, ContactTraceTakesEverySampleAtItsLaneLevels)
{
    // 96 stays open and 97 reads closed, so the closed threshold falls between them; 0 at 6000
    // opens the contact again.
    fixture::SetContact(3, Contact({{2000, 96}, {2001, 97}, {6000, 0}}));
    DrawBreakChannel(frame, 3, false, series);

    ASSERT_EQ(series.Count(), static_cast<std::size_t>(kLast + 1));
    const double open = Level(ChartBands::LaneOpen(3)), closed = Level(ChartBands::LaneClosed(3));
    EXPECT_DOUBLE_EQ(series.Y(0), open);
    EXPECT_DOUBLE_EQ(series.Y(2000), open);  // 96 is not closed
    EXPECT_DOUBLE_EQ(series.Y(2001), closed);
    EXPECT_DOUBLE_EQ(series.X(2001), 200.1);
    EXPECT_DOUBLE_EQ(series.Y(5999), closed);
    EXPECT_DOUBLE_EQ(series.Y(6000), open);
    // With the frame colours untouched, points keep the colour the series was built with.
    EXPECT_EQ(series.Colour(2001), qRgb(1, 2, 3));
    EXPECT_EQ(bottom.Maximum(), 1000);
}

TEST_F(ChartTraces, ExpandedTraceSpansTheFourLanesOfItsPhaseGroup)
{
    fixture::SetContact(6, Contact({{100, 200}}));
    // Expanded, channel 6 (B2) spans the four lanes of its group: open at the bottom of lane 8,
    // closed at the top of lane 5.
    DrawBreakChannel(frame, 6, true, series);
    EXPECT_DOUBLE_EQ(series.Y(0), Level(ChartBands::LaneOpen(8)));
    EXPECT_DOUBLE_EQ(series.Y(100), Level(ChartBands::LaneClosed(5)));
}

TEST_F(ChartTraces, ChannelsThatHaveNoTraceAreEmptied)
{
    struct Case {
        const char* name;
        std::uint8_t testTime;
        int channel;
        std::uint8_t touchType;
        bool drawn;
    };
    // Channels 1, 5 and 9 are the first of groups A, B and C; a 61 (6.1 s) record fetches only
    // these, while 60 draws every break.
    const Case cases[] = {
        {"6.0 s record, any break", 60, 2, 0, true},
        {"6.1 s record, A1", 61, 1, 0, true},
        {"6.1 s record, B1", 61, 5, 0, true},
        {"6.1 s record, C1", 61, 9, 0, true},
        {"6.1 s record, A2 not fetched", 61, 2, 0, false},
        {"6.1 s record, C4 not fetched", 61, 12, 0, false},
        {"6.1 s record, resistor channel A2 not fetched", 61, 2, 1, false},
        {"6.1 s record, graphite channel B2 not fetched", 61, 6, 2, false},
        {"resistor test, main contact A3 as a contact", 10, 3, 1, true},
        {"graphite test, A3 has no trace", 10, 3, 2, false},
        {"channel 0", 10, 0, 0, false},
        {"channel 13", 10, 13, 0, false},
    };
    for (const Case& c : cases) {
        fixture::NewRecord(c.testTime);
        for (int k = 1; k <= kBreakCount; ++k) gTestParam.TimeDisplay(k) = 1;
        gTestParam.iTouchType = c.touchType;
        // Each case refills the series first, so an empty result proves the call cleared it.
        series.Add(1, 1);
        DrawChannel(frame, c.channel, false, series);
        EXPECT_EQ(series.Count() > 0, c.drawn) << c.name;
    }
    // A break switched off in the set-up has no trace either.
    fixture::NewRecord(10);
    // TimeDisplay 2 switches break 4 off.
    gTestParam.TimeDisplay(4) = 2;
    series.Add(1, 1);
    DrawBreakChannel(frame, 4, false, series);
    EXPECT_EQ(series.Count(), 0u);
}

TEST_F(ChartTraces, ResistorChannelHasThreeLevels)
{
    gTestParam.iTouchType = 1;
    gTestParam.iMinRes = 250;  // 25 V: raw 127 = 250 ohm
    gTestParam.iMaxRes = 10;   // 1000 ohm: raw 51
    // Higher raw means lower resistance here: raw below 51 is drawn open, 51 to 126 at the middle
    // level 128/255 up the lane, and 127 or more closed.
    const std::int32_t hi = ResistanceToRaw(250), lo = ResistanceToRaw(1000);
    ASSERT_EQ(hi, 127);
    ASSERT_EQ(lo, 51);
    fixture::SetContact(1, Contact({{10, lo - 1}, {20, lo}, {30, 90}, {40, hi - 1}, {50, hi}, {60, 255}}));
    DrawResistorChannel(frame, 1, false, series);
    const double lower = Level(ChartBands::LaneOpen(1)), upper = Level(ChartBands::LaneClosed(1));
    const double middle = lower + 128 * (upper - lower) / 255.0;
    EXPECT_DOUBLE_EQ(series.Y(0), lower);   // raw 0: no contact
    EXPECT_DOUBLE_EQ(series.Y(10), lower);  // above the upper resistance limit
    EXPECT_DOUBLE_EQ(series.Y(20), middle); // exactly at the upper limit: within the limits
    EXPECT_DOUBLE_EQ(series.Y(30), middle);
    EXPECT_DOUBLE_EQ(series.Y(40), middle);
    EXPECT_DOUBLE_EQ(series.Y(50), upper);  // exactly at the lower limit
    EXPECT_DOUBLE_EQ(series.Y(60), upper);
}

TEST_F(ChartTraces, AnalogChannelSpreadsTheRawByteOverItsLane)
{
    fixture::SetContact(9, Contact({{10, 255}, {20, 51}}));
    // Expanded, channel 9 spans group C from the bottom of lane 12 to the top of lane 9. Raw r
    // rises r/255 of that span, so 255 reaches the top.
    DrawAnalogChannel(frame, 9, true, series);
    const double lower = Level(ChartBands::LaneOpen(12)), upper = Level(ChartBands::LaneClosed(9));
    EXPECT_DOUBLE_EQ(series.Y(0), lower);
    EXPECT_DOUBLE_EQ(series.Y(10), upper);
    EXPECT_DOUBLE_EQ(series.Y(20), lower + 51 * (upper - lower) / 255.0);
}

TEST_F(ChartTraces, TravelCurveMapsItsRangeOntoTheTravelBandEveryTenthSample)
{
    gTestParam.iOperateMode = 2;
    // Travel rests at raw 300 until sample 1000 and climbs one raw per sample to 2300 at 3000, so
    // its 2000-raw range fills the band.
    fixture::SetTravel(Ramp(1000, 300, 3000, 2300));
    TCurveLabels labels;
    DrawTravelCurve(frame, true, series, {}, &labels);
    // One point is taken every tenth sample, so index i is sample 10i at X = i ms. Index 200 (raw
    // 1300) lands midway and index 300 (raw 2300) on the top of the band.
    ASSERT_EQ(series.Count(), static_cast<std::size_t>((kLast + 9) / 10));
    EXPECT_DOUBLE_EQ(series.X(1), 1.0);
    EXPECT_NEAR(series.Y(0), Level(ChartBands::kTravelLower), 1e-9);
    EXPECT_NEAR(series.Y(300), Level(ChartBands::kTravelUpper), 1e-9);
    EXPECT_NEAR(series.Y(200), (Level(ChartBands::kTravelLower) + Level(ChartBands::kTravelUpper)) / 2, 1e-9);
    EXPECT_EQ(series.Colour(5), kClBlue);
    // 2000 raw of 4095 on a 50 mm sensor: 24.4 mm.
    EXPECT_EQ(labels.maxDg, "24.4mm");
    EXPECT_EQ(labels.maxDg1, "0.0mm");
}

TEST_F(ChartTraces, FlatTravelDrawsNothingAndKeepsTheFigures)
{
    TChartSeries marker("m", kClMaroon);
    marker.Add(1, 1);
    TCurveLabels labels{"12.0mm", "0.0mm", "x"};
    // A 99-raw range is too flat: the curve and any marker series are emptied and the figures are
    // kept. At 100 raw the curve is drawn.
    fixture::SetTravel(Ramp(1000, 300, 3000, 399));  // 99 raw
    DrawTravelCurve(frame, true, series, {&marker, nullptr, nullptr, nullptr}, &labels);
    EXPECT_EQ(series.Count(), 0u);
    EXPECT_EQ(marker.Count(), 0u);
    EXPECT_EQ(labels.maxDg, "12.0mm");

    fixture::SetTravel(Ramp(1000, 300, 3000, 400));  // 100 raw is enough
    DrawTravelCurve(frame, true, series, {}, &labels);
    EXPECT_GT(series.Count(), 0u);
}

TEST_F(ChartTraces, SpeedIntervalMarkersOnlyForCloseAndOpen)
{
    // Close: contact at 2000, average speed over the 10 ms before it (close speed mode 0).
    fixture::SetTravel(Ramp(1000, 300, 3000, 2300));
    // Break 1 makes contact at sample 2000 (200 ms), where the ramp reads raw 1300.
    gContactTime[1] = 2000;
    gTestParam.iM3TestEntry = 0;
    gTestParam.iCloseVMode = 0;
    std::array<TChartSeries, 4> markers{TChartSeries("1", 0), TChartSeries("2", 0), TChartSeries("3", 0),
                                        TChartSeries("4", 0)};
    const std::array<TChartSeries*, 4> targets{&markers[0], &markers[1], &markers[2], &markers[3]};

    // Operate modes 2 to 4 draw the curve but leave every marker empty.
    for (std::uint8_t mode : {2, 3, 4}) {
        gTestParam.iOperateMode = mode;
        DrawTravelCurve(frame, true, series, targets, nullptr);
        EXPECT_GT(series.Count(), 0u) << int(mode);
        for (const auto& m : markers) EXPECT_EQ(m.Count(), 0u) << int(mode);
    }

    gTestParam.iOperateMode = 0;
    DrawTravelCurve(frame, true, series, targets, nullptr);
    const double lower = Level(ChartBands::kTravelLower);
    const double scale = (Level(ChartBands::kTravelUpper) - lower) / 2000.0;
    // The 2000-raw range spans the band, so raw r sits (r − 300) × scale above its lower edge.
    const auto y = [&](double raw) { return (raw - 300) * scale + lower; };
    // X at the contact (2000, raw 1300) and at the far point 100 samples earlier (1900, raw 1200).
    struct Stroke {
        int series;
        double x0, y0, x1, y1;
    };
    // Each marker is a two-point stroke 1 ms and 10 raw either side of its point. Series 0 and 1
    // cross as an X at the contact (200 ms, raw 1300); series 2 and 3 cross at 190 ms, raw 1200,
    // the far end of the 10 ms interval.
    for (const Stroke& s : {Stroke{0, 199, y(1290), 201, y(1310)}, Stroke{1, 199, y(1310), 201, y(1290)},
                            Stroke{2, 189, y(1190), 191, y(1210)}, Stroke{3, 189, y(1210), 191, y(1190)}}) {
        const TChartSeries& m = markers[static_cast<std::size_t>(s.series)];
        ASSERT_EQ(m.Count(), 2u) << s.series;
        EXPECT_DOUBLE_EQ(m.X(0), s.x0);
        EXPECT_NEAR(m.Y(0), s.y0, 1e-9) << s.series;
        EXPECT_DOUBLE_EQ(m.X(1), s.x1);
        EXPECT_NEAR(m.Y(1), s.y1, 1e-9) << s.series;
        EXPECT_EQ(m.Colour(0), kClMaroon);
    }

    // Open: the same break opens at 2000 on a falling stroke, the interval runs 10 ms on from there.
    gTestParam.iOperateMode = 1;
    gTestParam.iOpenVMode = 0;
    fixture::SetTravel(Ramp(1000, 2300, 3000, 300));
    DrawTravelCurve(frame, true, series, targets, nullptr);
    for (std::size_t m = 0; m < markers.size(); ++m) {
        ASSERT_EQ(markers[m].Count(), 2u) << m;
        // Opening moves the far point to 210 ms, so series 2 and 3 start at 209 while the contact
        // strokes stay at 199.
        EXPECT_DOUBLE_EQ(markers[m].X(0), m < 2 ? 199 : 209) << m;
    }
}

TEST_F(ChartTraces, SpeedCurveIsPositiveForBothDirectionsAndTurnsItsWindowNearTheEnd)
{
    struct Case {
        std::uint8_t mode;
        std::int32_t from, to;
    };
    // One raw step per sample: 100 raw per 10 ms window, 1.2 mm on a 50 mm sensor.
    for (const Case& c : {Case{0, 500, 3000}, Case{1, 3000, 500}}) {
        gTestParam.iOperateMode = c.mode;
        fixture::SetTravel(Ramp(2000, c.from, 4500, c.to));
        TCurveLabels labels{"", "keep", ""};
        DrawSpeedCurve(frame, true, series, &labels);
        ASSERT_GT(series.Count(), 0u) << int(c.mode);
        EXPECT_EQ(labels.maxDg, "0.12m/s") << int(c.mode);
        EXPECT_EQ(labels.maxDg1, "") << int(c.mode);
        // Index 300 (sample 3000) is mid-ramp at full speed, so it sits at the top of the band;
        // index 100 (sample 1000) is still at rest, so it sits at the bottom.
        EXPECT_NEAR(series.Y(300), Level(ChartBands::kTravelUpper), 1e-9) << int(c.mode);
        EXPECT_NEAR(series.Y(100), Level(ChartBands::kTravelLower), 1e-9) << int(c.mode);
    }
    // Near the end the window looks back: a step of travel at 9950 shows at 9990, past N - 111.
    gTestParam.iOperateMode = 0;
    std::vector<std::int32_t> travel = Ramp(2000, 500, 4500, 3000);
    // The ramp has ended at 3000 by sample 4500; from 9950 on, travel holds 50 raw higher.
    for (std::int32_t i = 9950; i < kN; ++i) travel[static_cast<std::size_t>(i)] = 3050;
    fixture::SetTravel(travel);
    DrawSpeedCurve(frame, true, series, nullptr);
    const double lower = Level(ChartBands::kTravelLower);
    // The highest speed is again 100 raw per window, so index 999 (sample 9990) shows half the
    // band for the 50-raw step.
    const double scale = (Level(ChartBands::kTravelUpper) - lower) / 100.0;
    EXPECT_NEAR(series.Y(999), 50 * scale + lower, 1e-9);
}

TEST_F(ChartTraces, CoilCurvesNeedAMaximumOfFiveRaw)
{
    TCurveLabels labels{"", "", "old"};
    // A 4-raw current peak draws nothing and clears its figure, unlike flat travel, which keeps
    // its figures.
    fixture::SetCurrent(Contact({{1000, 4}}));
    DrawCurrentCurve(frame, true, series, &labels);
    EXPECT_EQ(series.Count(), 0u);
    EXPECT_EQ(labels.maxXQ, "");

    // 255 raw from sample 1000 to 2999 reads 20.00A and fills the coil band; index 200 is sample
    // 2000.
    fixture::SetCurrent(Contact({{1000, 255}, {3000, 0}}));
    DrawCurrentCurve(frame, true, series, &labels);
    EXPECT_EQ(series.Count(), static_cast<std::size_t>((kLast + 9) / 10));
    EXPECT_EQ(labels.maxXQ, "20.00A");
    EXPECT_EQ(series.Colour(0), kClPurple);
    EXPECT_NEAR(series.Y(200), Level(ChartBands::kCoilUpper), 1e-9);

    // A 5-raw voltage peak is just enough to draw.
    fixture::SetVoltage(Contact({{1000, 5}}));
    DrawVoltageCurve(frame, true, series, &labels);
    EXPECT_GT(series.Count(), 0u);
    EXPECT_EQ(labels.maxXQ, "8V");

    DrawVoltageCurve(frame, false, series, &labels);  // button up: emptied, figure kept
    EXPECT_EQ(series.Count(), 0u);
    EXPECT_EQ(labels.maxXQ, "8V");
}

TEST_F(ChartTraces, PrintingColoursEveryTraceButTheMarkersBlack)
{
    // Setting the frame's travel, coil and channel colours to black turns both a break trace and
    // the voltage curve black.
    frame.travel = frame.coil = frame.channel = kClBlack;
    fixture::SetContact(1, Contact({{10, 200}}));
    DrawBreakChannel(frame, 1, false, series);
    EXPECT_EQ(series.Colour(20), kClBlack);
    fixture::SetVoltage(Contact({{10, 200}}));
    DrawVoltageCurve(frame, true, series, nullptr);
    EXPECT_EQ(series.Colour(20), kClBlack);
}

// ---- The panel: buttons and their groups ----------------------------------------------------------

class ChartPanel : public ChartTraces {
protected:
    void SetUp() override
    {
        ChartTraces::SetUp();
        // Every trace has data: the travel ramp, voltage 200 and current 100 from sample 1000, and
        // break k closing at sample 1000 + k.
        fixture::SetTravel(Ramp(1000, 300, 3000, 2300));
        fixture::SetVoltage(Contact({{1000, 200}}));
        fixture::SetCurrent(Contact({{1000, 100}}));
        for (int k = 1; k <= kBreakCount; ++k) fixture::SetContact(k, Contact({{1000 + k, 200}}));
    }
    double YOf(int k, std::size_t i) const { return panel.gChanSeries[k]->Y(i); }
    TChartPanel panel;
};

TEST_F(ChartPanel, StartsWithTravelAndCurrentAndDrawsEveryPart)
{
    EXPECT_TRUE(panel.SBDistance->isChecked());
    EXPECT_TRUE(panel.sBI->isChecked());
    // Only the pressed half of each pair draws; speed and voltage stay empty until their buttons
    // are down.
    panel.DrawChart();
    EXPECT_GT(panel.SeriesDistance->Count(), 0u);
    EXPECT_EQ(panel.SeriesSpeed->Count(), 0u);
    EXPECT_GT(panel.SeriesI->Count(), 0u);
    EXPECT_EQ(panel.SeriesV->Count(), 0u);
    for (int k = 1; k <= kBreakCount; ++k) EXPECT_EQ(panel.gChanSeries[k]->Count(), std::size_t(kLast + 1)) << k;
    EXPECT_EQ(panel.MyChart->BottomAxis().Maximum(), 1000);
    EXPECT_EQ(panel.lblMaxDg->text(), "24.4mm");
    EXPECT_FALSE(panel.lblMaxXQ->text().isEmpty());

    // ClearChart empties every series the chart holds and blanks the travel figure.
    panel.ClearChart();
    for (std::size_t i = 0; i < panel.MyChart->SeriesCount(); ++i) EXPECT_EQ(panel.MyChart->Series(i).Count(), 0u);
    EXPECT_TRUE(panel.lblMaxDg->text().isEmpty());
}

TEST_F(ChartPanel, PressingAChannelButtonShowsOnlyThatChannelOverItsGroup)
{
    panel.DrawChart();
    // Pressing B2 empties B1, B3 and B4 and draws B2 across lanes 8 to 5; sample 2000 falls after
    // its close at 1006.
    panel.gChanSB[6]->click();  // SBB2
    EXPECT_TRUE(panel.gChanSB[6]->isChecked());
    for (int k : {5, 7, 8}) EXPECT_EQ(panel.gChanSeries[k]->Count(), 0u) << k;
    EXPECT_DOUBLE_EQ(YOf(6, 0), Level(ChartBands::LaneOpen(8)));
    EXPECT_DOUBLE_EQ(YOf(6, 2000), Level(ChartBands::LaneClosed(5)));
    EXPECT_GT(panel.gChanSeries[1]->Count(), 0u);  // other groups untouched

    // B3 now takes the four lanes of the group and the series of B2 is emptied.
    panel.gChanSB[7]->click();  // the group lets go of B2
    EXPECT_FALSE(panel.gChanSB[6]->isChecked());
    EXPECT_EQ(panel.gChanSeries[6]->Count(), 0u);
    EXPECT_DOUBLE_EQ(panel.gChanSeries[7]->Y(0), Level(ChartBands::LaneOpen(8)));

    // Releasing the last pressed button puts all four B channels back in their own lanes.
    panel.gChanSB[7]->click();  // released: B1..B4 in their own lanes again
    for (int k : {5, 6, 7, 8}) {
        EXPECT_DOUBLE_EQ(YOf(k, 0), Level(ChartBands::LaneOpen(k))) << k;
        EXPECT_DOUBLE_EQ(YOf(k, 2000), Level(ChartBands::LaneClosed(k))) << k;
    }
}

TEST_F(ChartPanel, FullRedrawKeepsThePressedChannelExpandedAndTheOthersInTheirLanes)
{
    // setChecked emits no click, so the expansion comes only from DrawChart reading the button;
    // unlike after a click, A1 and A3 stay drawn in their own lanes.
    panel.gChanSB[2]->setChecked(true);
    panel.DrawChart();
    EXPECT_DOUBLE_EQ(YOf(2, 0), Level(ChartBands::LaneOpen(4)));
    EXPECT_DOUBLE_EQ(YOf(1, 0), Level(ChartBands::LaneOpen(1)));
    EXPECT_DOUBLE_EQ(YOf(3, 0), Level(ChartBands::LaneOpen(3)));
}

TEST_F(ChartPanel, ButtonPairsAlwaysKeepOneDown)
{
    panel.DrawChart();
    // Each pair keeps one button down: releasing one presses the other, and the figure switches
    // its unit along with it.
    panel.SBDistance->click();  // releasing travel presses speed
    EXPECT_FALSE(panel.SBDistance->isChecked());
    EXPECT_TRUE(panel.sBSpeed->isChecked());
    EXPECT_EQ(panel.SeriesDistance->Count(), 0u);
    EXPECT_GT(panel.SeriesSpeed->Count(), 0u);
    EXPECT_TRUE(panel.lblMaxDg->text().endsWith("m/s"));

    panel.sBSpeed->click();  // releasing speed presses travel
    EXPECT_TRUE(panel.SBDistance->isChecked());
    EXPECT_FALSE(panel.sBSpeed->isChecked());
    EXPECT_GT(panel.SeriesDistance->Count(), 0u);
    EXPECT_EQ(panel.SeriesSpeed->Count(), 0u);

    panel.sbV->click();  // voltage pressed: current lets go
    EXPECT_TRUE(panel.sbV->isChecked());
    EXPECT_FALSE(panel.sBI->isChecked());
    EXPECT_GT(panel.SeriesV->Count(), 0u);
    EXPECT_EQ(panel.SeriesI->Count(), 0u);
    EXPECT_TRUE(panel.lblMaxXQ->text().endsWith("V"));

    panel.sbV->click();  // and released again: current comes back
    EXPECT_TRUE(panel.sBI->isChecked());
    EXPECT_GT(panel.SeriesI->Count(), 0u);
    EXPECT_EQ(panel.SeriesV->Count(), 0u);
}

TEST_F(ChartPanel, ButtonsAndFullRedrawUndoTheZoom)
{
    panel.DrawChart();
    // Both a channel button press and DrawChart return a zoomed chart to its full view.
    panel.MyChart->ZoomTo(100, 200, 10, 20);
    panel.gChanSB[1]->click();
    EXPECT_FALSE(panel.MyChart->IsZoomed());
    panel.MyChart->ZoomTo(100, 200, 10, 20);
    panel.DrawChart();
    EXPECT_FALSE(panel.MyChart->IsZoomed());
}

TEST_F(ChartPanel, EmptyShortOrMissingBuffersDrawWithoutHarm)
{
    struct Case {
        const char* name;
        std::uint8_t testTime;
        void (*damage)();
        bool travelDrawn;
    };
    // In this order: each case damages the buffers further.
    const Case cases[] = {
        {"record longer than its frames", 255, [] {}, true},
        {"frames cut short", 10,
         [] {
             gTravelData.resize(4);  // no whole sample left
             gVoltData.resize(3);
             gChanData[1].resize(2);
         },
         false},
        {"buffers emptied", 10, [] { ResetSampleArrays(); }, false},
        {"no test at all", 0, [] {}, false},
    };
    // Each case keeps the damage of the earlier ones; painting afterwards must still finish on
    // whatever the series then hold.
    for (const Case& c : cases) {
        gTestParam.iM3TestTime = c.testTime;
        c.damage();
        panel.DrawChart();
        EXPECT_EQ(panel.SeriesDistance->Count() > 0, c.travelDrawn) << c.name;
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        panel.MyChart->Paint(painter, image.rect());
    }
}

}  // namespace
