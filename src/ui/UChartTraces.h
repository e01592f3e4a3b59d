#pragma once
// The traces of the waveform chart, computed from the sample buffers and gTestParam into chart series.
// The screen chart (TChartPanel) and the report chart call the same routines; a TTraceFrame says what
// differs between them (colours, the left axis, which axis gets the time range). Nothing here paints.
//
// The left axis is divided into bands, each a fraction of the axis: travel or speed in the middle,
// coil voltage or current at the bottom, the twelve contact lanes A1..C4 at the top.

#include <QRgb>

#include <array>
#include <optional>
#include <string>

class TChartAxis;
class TChartSeries;

// The class library's named colours that the traces use.
inline constexpr QRgb kClBlue = qRgb(0, 0, 255);
inline constexpr QRgb kClPurple = qRgb(128, 0, 128);
inline constexpr QRgb kClMaroon = qRgb(128, 0, 0);
inline constexpr QRgb kClGreen = qRgb(0, 128, 0);
inline constexpr QRgb kClRed = qRgb(255, 0, 0);
inline constexpr QRgb kClBlack = qRgb(0, 0, 0);
inline constexpr QRgb kPhaseAColour = qRgb(255, 204, 0);  // phase B clGreen, phase C clRed

// Fractions of the left axis, in single precision as the chart always had them.
namespace ChartBands {
inline constexpr float kTravelLower = 1.0f / 6.0f;
inline constexpr float kTravelUpper = 59.0f / 120.0f;
inline constexpr float kCoilLower = 1.0f / 120.0f;
inline constexpr float kCoilUpper = 19.0f / 120.0f;
// Lane k = 1..12: the level of an open contact (bottom of the lane) and of a closed one (top).
float LaneOpen(int k);
float LaneClosed(int k);
}  // namespace ChartBands

// Which chart the traces land on and how they are coloured.
struct TTraceFrame {
    double leftMinimum = 0.0;  // the left axis at drawing time (zoom undone)
    double leftMaximum = 24.0;
    TChartAxis* bottom = nullptr;  // gets 0 .. N div 10 ms from every routine that draws
    // Colour of every point added; none means the series' own colour.
    std::optional<QRgb> travel = kClBlue;  // travel and speed
    std::optional<QRgb> coil = kClPurple;
    std::optional<QRgb> channel;
    QRgb marker = kClMaroon;

    double Level(float fraction) const { return (leftMaximum - leftMinimum) * fraction + leftMinimum; }
};

// Texts of the figures beside the curves (lblMaxDg, lblMaxDg1, lblMaxXQ), UTF-8. A routine leaves a
// text it does not set as it was.
struct TCurveLabels {
    std::string maxDg;
    std::string maxDg1;
    std::string maxXQ;
};

// Each routine empties its series first and then draws only when its button is down (down = false
// just empties). Labels may be null (the report shows none).
void DrawTravelCurve(const TTraceFrame& frame, bool down, TChartSeries& curve,
                     const std::array<TChartSeries*, 4>& markers, TCurveLabels* labels);
void DrawSpeedCurve(const TTraceFrame& frame, bool down, TChartSeries& curve, TCurveLabels* labels);
void DrawVoltageCurve(const TTraceFrame& frame, bool down, TChartSeries& curve, TCurveLabels* labels);
void DrawCurrentCurve(const TTraceFrame& frame, bool down, TChartSeries& curve, TCurveLabels* labels);

// Channel Ch = 1..12 in its own lane, or Expanded over the four lanes of its phase group.
void DrawBreakChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series);
void DrawResistorChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series);
void DrawAnalogChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series);

// The trace channel Ch gets for the contact type of the test (iTouchType): closing resistor (1) draws
// the main contacts 3, 4, 7, 8, 11, 12 as contacts and the others as resistor channels, graphite (2)
// draws all as analog channels, every other type all as contacts.
void DrawChannel(const TTraceFrame& frame, int Ch, bool Expanded, TChartSeries& series);

// First channel (1, 5 or 9) of the phase group of channel Ch.
inline int GroupFirstChannel(int Ch) { return ((Ch - 1) / 4) * 4 + 1; }
