/*
 * Fills the chart's series from the sample buffers and gTestParam. Each routine first empties its
 * series, then returns early when its button is up or the data is missing or too flat; otherwise
 * it resets the time axis to the record's length, maps raw values into a band or lane of the left
 * axis and adds points at x = sample index / 10. Travel, speed and coil curves take every tenth
 * sample, lanes every sample. DrawChannel picks the lane routine by iTouchType; figures are
 * written only when labels is not null.
 */
#include "UChartTraces.h"

#include <algorithm>

#include "analysis/NumberFormat.h"
#include "analysis/SampleAccess.h"
#include "analysis/TravelSpeed.h"
#include "core/UDataCenter.h"
#include "platform/chart/TChartAxis.h"
#include "platform/chart/TChartSeries.h"

namespace ChartBands {
// Counting 24 lanes from the top, LaneOpen(k) is the bottom of lane k and LaneClosed(k) lies 1/120
// below its top: for lane 1, 23/24 ≈ 0.958 and 119/120 ≈ 0.992.
float LaneOpen(int k) { return 1.0f - static_cast<float>(k) / 24.0f; }
float LaneClosed(int k) { return 1.0f - 1.0f / 120.0f - static_cast<float>(k - 1) / 24.0f; }
}  // namespace ChartBands

namespace {

constexpr int kMinTravelRange = 100;  // raw; a flatter curve is no stroke
constexpr int kMinCoilMaximum = 5;    // raw; below it the coil was not driven
constexpr int kLongRecordTenths = 61; // from 6.1 s on, the instrument sends only A1, B1 and C1

// The third and fourth of each four channels; resistor and analog traces are never drawn for them.
bool IsMainContact(int Ch) { return Ch == 3 || Ch == 4 || Ch == 7 || Ch == 8 || Ch == 11 || Ch == 12; }

// The same one-per-ten-samples scale as the x values; a frame without a bottom axis leaves the
// axis alone.
void SetTimeRange(const TTraceFrame& frame)
{
    if (frame.bottom) frame.bottom->SetMinMax(0, SampleCount() / 10);
}

void AddPoint(TChartSeries& series, double x, double y, const std::optional<QRgb>& colour)
{
    series.Add(x, y, colour.value_or(series.SeriesColour()));
}

struct TRange {
    std::int32_t max;
    std::int32_t min;
};

template <typename Sample>
TRange RangeOverScan(Sample sample)
{
    // Covers samples 0 to LastScanIndex() inclusive; when that is 0 or less the range is sample 0
    // alone.
    const std::int32_t last = LastScanIndex();
    TRange range{sample(0), sample(0)};
    for (std::int32_t i = 1; i <= last; ++i) {
        const std::int32_t v = sample(i);
        range.max = std::max(range.max, v);
        range.min = std::min(range.min, v);
    }
    return range;
}

// Every tenth sample of a curve mapped into a band; travel, speed and coil curves are drawn this way.
template <typename Value>
void AddDecimated(TChartSeries& series, std::int32_t end, Value value, std::int32_t min, double scale,
                  double lower, const std::optional<QRgb>& colour)
{
    // Points go at indices 0, 10, 20 … below end: end 95 gives ten points at x 0 to 9. Each value
    // is shifted so that min lands on lower.
    series.Reserve(static_cast<std::size_t>(std::max(0, end / 10 + 1)));
    for (std::int32_t i = 0; i < end; i += 10) AddPoint(series, i / 10.0, (value(i) - min) * scale + lower, colour);
}

// Whether channel Ch has a trace at all: a real channel, enabled, and fetched by the instrument.
bool ChannelDrawn(int Ch)
{
    if (Ch < 1 || Ch > kBreakCount) return false;
    if (gTestParam.iM3TestTime >= kLongRecordTenths && Ch != 1 && Ch != 5 && Ch != 9) return false;
    return gTestParam.TimeDisplay(Ch) == 1;
}

struct TLaneLevels {
    double upper;  // closed
    double lower;  // open
};

TLaneLevels LaneLevels(const TTraceFrame& frame, int Ch, bool Expanded)
{
    // Expanded stretches a trace from the closed level of the group's first lane to the open level
    // of the lane three below; otherwise it keeps to lane Ch.
    const int top = Expanded ? GroupFirstChannel(Ch) : Ch;
    const int bottom = Expanded ? GroupFirstChannel(Ch) + 3 : Ch;
    return {frame.Level(ChartBands::LaneClosed(top)), frame.Level(ChartBands::LaneOpen(bottom))};
}

// The two strokes of an X marker at (Index, raw travel Value), mapped into the travel band.
void AddMarker(const TTraceFrame& frame, TChartSeries* rising, TChartSeries* falling, std::int32_t Index,
               double Value, std::int32_t min, double scale, double lower)
{
    for (auto [series, isRising] : {std::pair{rising, true}, std::pair{falling, false}}) {
        // A missing series skips that stroke. MarkerLeftEnd and MarkerRightEnd set at, the sample
        // index of each end; both ends go through the curve's mapping so the marker sits on it.
        if (!series) continue;
        std::int32_t at = 0;
        const double left = MarkerLeftEnd(at, Index, isRising, Value);
        series->Add(at / 10.0, (left - min) * scale + lower, frame.marker);
        const double right = MarkerRightEnd(at, Index, isRising, Value);
        series->Add(at / 10.0, (right - min) * scale + lower, frame.marker);
    }
}

}  // namespace

void DrawTravelCurve(const TTraceFrame& frame, bool down, TChartSeries& curve,
                     const std::array<TChartSeries*, 4>& markers, TCurveLabels* labels)
{
    curve.Clear();
    for (TChartSeries* marker : markers)
        if (marker) marker->Clear();
    if (!down) return;

    const TRange range = RangeOverScan(TravelSample);
    // A flat travel returns before the figures, which keep what they showed before.
    if (range.max - range.min < kMinTravelRange) return;
    const double lower = frame.Level(ChartBands::kTravelLower);
    const double scale = Slope(range.max, range.min, lower, frame.Level(ChartBands::kTravelUpper));
    SetTimeRange(frame);
    AddDecimated(curve, LastScanIndex(), TravelSample, range.min, scale, lower, frame.travel);

    const auto mode = gTestParam.iOperateMode;
    if (labels) {
        const std::string zero = FormatFloat("%.1fmm", 0.0);
        // Modes 0 and 2 show the stroke from the first sample to the maximum, modes 1, 3 and 4 to
        // the minimum, one decimal after dividing by ten; other modes leave both figures as they
        // were.
        if (mode == 0 || mode == 2) {
            labels->maxDg = FormatFloat("%.1fmm", RawToTravel(range.max - TravelSample(0)) / 10.0);
            labels->maxDg1 = zero;
        } else if (mode == 1 || mode == 3 || mode == 4) {
            labels->maxDg = zero;
            labels->maxDg1 = FormatFloat("%.1fmm", RawToTravel(range.min - TravelSample(0)) / 10.0);
        }
    }

    // Ends of the average-speed interval, for a plain close or open with a reference break.
    if ((mode != 0 && mode != 1) || TravelReferenceBreak() == 0) return;
    std::int32_t i1 = 0;
    // CalcSpeedContactPoint writes the first index into i1; CalcSpeedFarPoint finds the second
    // from it.
    CalcSpeedContactPoint(i1);
    AddMarker(frame, markers[0], markers[1], i1, InterpolatedTravel(i1), range.min, scale, lower);
    std::int32_t i2 = 0;
    CalcSpeedFarPoint(i1, i2);
    AddMarker(frame, markers[2], markers[3], i2, InterpolatedTravel(i2), range.min, scale, lower);
}

void DrawSpeedCurve(const TTraceFrame& frame, bool down, TChartSeries& curve, TCurveLabels* labels)
{
    curve.Clear();
    if (!down) return;

    const std::int32_t n = SampleCount();
    const std::int32_t sign = SpeedCurveSign();
    std::int32_t max = SpeedWindowDelta(0, sign), min = max, maxIndex = 0;
    // Windows 0 to n − 200 are compared; with fewer than 201 samples only window 0 counts.
    // maxIndex keeps the first index of the largest delta.
    for (std::int32_t i = 1; i <= n - 200; ++i) {
        const std::int32_t d = SpeedWindowDelta(i, sign);
        if (d > max) {
            max = d;
            maxIndex = i;
        }
        if (d < min) min = d;
    }
    if (max - min < kMinTravelRange) return;
    const double lower = frame.Level(ChartBands::kTravelLower);
    const double scale = Slope(max, min, lower, frame.Level(ChartBands::kTravelUpper));
    SetTimeRange(frame);
    AddDecimated(curve, n - 1, [sign](std::int32_t i) { return SpeedCurveValue(i, sign); }, min, scale, lower,
                 frame.travel);

    if (labels) {
        // The figure is the travel over the hundred samples after the largest window, divided by
        // 100, its sign set by sign and by that travel's direction.
        const std::int32_t ahead = TravelSample(maxIndex + 100), here = TravelSample(maxIndex);
        const std::int32_t direction = ahead < here ? -1 : 1;
        labels->maxDg = FormatFloat("%.2fm/s", sign * direction * RawToTravel(ahead - here) / 100.0);
        labels->maxDg1.clear();
    }
}

namespace {
template <typename Sample, typename Label>
void DrawCoilCurve(const TTraceFrame& frame, bool down, TChartSeries& curve, TCurveLabels* labels,
                   Sample sample, Label label)
{
    curve.Clear();
    if (!down) return;
    // Emptied as soon as the button is down, so an undriven coil shows no figure.
    if (labels) labels->maxXQ.clear();
    const TRange range = RangeOverScan(sample);
    const double lower = frame.Level(ChartBands::kCoilLower);
    const double scale = Slope(range.max, range.min, lower, frame.Level(ChartBands::kCoilUpper));
    // A maximum below 5 raw draws nothing; the scale computed above then goes unused.
    if (range.max < kMinCoilMaximum) return;
    SetTimeRange(frame);
    AddDecimated(curve, LastScanIndex(), sample, range.min, scale, lower, frame.coil);
    if (labels) labels->maxXQ = label(range.max);
}
}  // namespace

void DrawVoltageCurve(const TTraceFrame& frame, bool down, TChartSeries& curve, TCurveLabels* labels)
{
    DrawCoilCurve(frame, down, curve, labels, VoltageSample,
                  [](std::int32_t max) { return FormatInt("%dV", RawToVoltage(max)); });
}

void DrawCurrentCurve(const TTraceFrame& frame, bool down, TChartSeries& curve, TCurveLabels* labels)
{
    DrawCoilCurve(frame, down, curve, labels, CurrentSample,
                  [](std::int32_t max) { return FormatFloat("%.2fA", RawToCurrent(max) / 1000.0); });
}

void DrawBreakChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series)
{
    series.Clear();
    if (!ChannelDrawn(Ch)) return;
    SetTimeRange(frame);
    const TLaneLevels levels = LaneLevels(frame, Ch, Expanded);
    const std::int32_t last = LastScanIndex();
    const QRgb colour = frame.channel.value_or(series.SeriesColour());
    series.Reserve(static_cast<std::size_t>(std::max(0, last + 1)));
    // Every sample, at two levels only: upper when the contact reads closed, lower when open.
    for (std::int32_t i = 0; i <= last; ++i)
        series.Add(i / 10.0, IsContactClosed(ContactSample(i, Ch)) ? levels.upper : levels.lower, colour);
}

namespace {
// Resistor and analog traces share the lanes and a scale of one 255th of the lane per raw step.
template <typename Level>
void DrawByteTrace(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series, Level level)
{
    series.Clear();
    if (IsMainContact(Ch) || !ChannelDrawn(Ch)) return;
    const TLaneLevels levels = LaneLevels(frame, Ch, Expanded);
    // Raw 0 lands on the lane's lower level and 255 on its upper; 128 lands just above the middle.
    const double scale = (levels.upper - levels.lower) / 255.0;
    SetTimeRange(frame);
    const std::int32_t last = LastScanIndex();
    const QRgb colour = frame.channel.value_or(series.SeriesColour());
    series.Reserve(static_cast<std::size_t>(std::max(0, last + 1)));
    for (std::int32_t i = 0; i <= last; ++i)
        series.Add(i / 10.0, level(ContactSample(i, Ch), levels, scale), colour);
}
}  // namespace

void DrawResistorChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series)
{
    // Raw levels fall as the resistance rises: hi is the lower resistance limit, lo the upper one.
    const std::int32_t hi = ResistanceToRaw(gTestParam.iMinRes);
    const std::int32_t lo = ResistanceToRaw(gTestParam.iMaxRes * 100);
    DrawByteTrace(frame, Ch, Expanded, series, [hi, lo](std::int32_t r, const TLaneLevels& levels, double scale) {
        if (r < lo) return levels.lower;  // above the upper limit: open
        if (r >= hi) return levels.upper; // at or below the lower limit: closed
        // Between the limits the trace sits 128/255 of the lane up, just above its middle.
        return levels.lower + 128 * scale; // within the limits, both included
    });
}

void DrawAnalogChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series)
{
    DrawByteTrace(frame, Ch, Expanded, series,
                  [](std::int32_t r, const TLaneLevels& levels, double scale) { return levels.lower + r * scale; });
}

void DrawChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series)
{
    // Type 1 draws the third and fourth of each four channels as breaks and the rest as
    // resistances; type 2 sends every channel to the analog trace, which leaves those main
    // contacts empty; any other type draws all as breaks.
    switch (gTestParam.iTouchType) {
    case 1:
        if (IsMainContact(Ch))
            DrawBreakChannel(frame, Ch, Expanded, series);
        else
            DrawResistorChannel(frame, Ch, Expanded, series);
        break;
    case 2:
        DrawAnalogChannel(frame, Ch, Expanded, series);
        break;
    default:
        DrawBreakChannel(frame, Ch, Expanded, series);
        break;
    }
}
