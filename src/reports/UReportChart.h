#pragma once
// The waveform chart of the printed report: lane captions beside it and every trace, drawn from the
// sample buffers by the screen chart's own trace routines (ui/UChartTraces.h) into the report's
// series, as the main window's curve buttons stand. Mode 1 prints every curve black; Mode 0 (the
// preview) keeps the colours: travel and speed blue, the coil and contact traces in their series'
// colours. The travel markers are maroon either way, and the report shows no figures beside the
// curves.

#include <cstdint>

class TChartPanel;
class TQrpMain;

inline constexpr std::uint8_t kReportChartPreview = 0;
inline constexpr std::uint8_t kReportChartPrint = 1;

void DrawReportChart(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode);

// Travel and speed share the report's one curve of the moving contact: each draws only while its
// button is down and otherwise leaves that curve to the other.
void DrawReportTravelCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode);
void DrawReportSpeedCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode);
void DrawReportVoltageCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode);
void DrawReportCurrentCurve(const TChartPanel& screen, TQrpMain& report, std::uint8_t Mode);
// Channel k (1..12) into SeriesTable[k], spread over its phase when its button is down: a contact,
// closing-resistor or graphite trace by the contact type, as the screen's DrawChannel chooses them.
void DrawReportChannel(const TChartPanel& screen, TQrpMain& report, int Channel, std::uint8_t Mode);
