/*
 * Fills the report's cell texts through ReportCells, reading each column caption from the label
 * shown on the result table page, then has the report lay itself out for the sheet.
 */
#include "UReportFill.h"

#include <QLabel>

#include "UDlgMainReport.h"
#include "UReportCells.h"
#include "core/UDataCenter.h"
#include "platform/report/TReportPrinter.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"

void FillReportTexts(TFrmMain& frm, TQrpMain& report, int LRAdjust, int TopAdjust, std::uint8_t Mode,
                     const TReportSheet* sheet)
{
    const TResultTablePage& table = *frm.ResultTable();
    // A label that the result table does not have gives an empty caption.
    const TCaptionLookup caption = [&table](const std::string& label) {
        const QLabel* shown = table.Label(label);
        return shown ? shown->text() : QString();
    };
    report.Cells = ReportCells(frm.Results(), caption, gTestParam.iTouchType, gTestParam.iOperateMode);
    // A null sheet counts as A4 portrait.
    const bool isA4 = !sheet || sheet->IsA4();
    const bool portrait = !sheet || sheet->orientation == QPageLayout::Portrait;
    report.Prepare(isA4, portrait, LRAdjust, TopAdjust, Mode);
}
