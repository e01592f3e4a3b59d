#pragma once
// The one scale of every report page.
//
// Positions and sizes of a report's controls are design pixels: pixels of the report's design surface
// at zoom 100, which was a screen of 96 dots per inch. One design pixel is therefore 25.4 / 96 mm
// (0.2646 mm) on any device: 12.5 dots on a 1200 dpi printer, one screen pixel in a preview at 100 %,
// half of one at 50 %. Font sizes stay in points (1/72 inch), so a text keeps its size beside the
// positions: an 8 pt line is 10.7 design pixels high, which is why the rows of the A4 table stand 24
// apart and those of the strip, in 4 pt, 10 apart.
//
// At this scale the A4 portrait design fills its page inside the 10 mm margins as it was drawn: the
// printable 190 x 277 mm are 718 x 1047 design pixels, the table spans Left 40 to 681 (centred, 40 and
// 37 pixels to spare), the title band of 91 and the detail band of 920 take 1011 of the 1047.

inline constexpr double kDesignDpi = 96.0;
// Printed reports are drawn at a printer's fine resolution.
inline constexpr int kPrintDpi = 1200;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

inline constexpr double MmToDesign(double mm) { return mm * kDesignDpi / kMmPerInch; }
inline constexpr double DesignToMm(double pixels) { return pixels * kMmPerInch / kDesignDpi; }
