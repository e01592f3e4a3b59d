#pragma once
// Fills a fresh report form from the main window: the cell texts as the result table shows them, the
// page laid out for the sheet of the current printer (A4 gives the A4 layouts, any other paper the
// 55 x 220 mm strip, in the sheet's orientation; no sheet, A4 portrait).

#include <cstdint>

struct TReportSheet;
class TFrmMain;
class TQrpMain;

// Mode 0 prints, 1 previews (the opposite of the chart's modes, as the form always had them).
void FillReportTexts(TFrmMain& frm, TQrpMain& report, int LRAdjust, int TopAdjust, std::uint8_t Mode,
                     const TReportSheet* sheet);
