/*
 * Lays the test on screen out as a one-sheet workbook and writes it to a file.
 * ActExportExcelExecute hands ExportExcelReport to RunReportExport for ".xlsx" files.
 * ExportExcelReport creates the workbook in the program's folder. It then fills the sheet through
 * WriteExcelReport, inserts the chart picture and saves the workbook to bytes. Only then are the
 * bytes written to the chosen file. A progress step between stages can cancel, and each kind of
 * failure leads to its own warning.
 */
#include "ExcelExport.h"

#include <QFileInfo>

#include <cerrno>

#include "ExportLabels.h"
#include "OfficeExport.h"
#include "core/ProgramFolder.h"
#include "core/TTestParam.h"
#include "core/WriteFailure.h"
#include "platform/excel/TExcelWorkbook.h"
#include "platform/shell/ShellOpen.h"
#include "ui/UMain.h"

namespace {

// "b3:e3": a range by its corner cells.
std::string RangeName(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // Columns go through ExcelColumnName, so RangeName(1, 1, 9, 2) gives "a1:i2"; a column outside
    // 1..702 leaves its letters empty.
    return ExcelColumnName(firstColumn) + std::to_string(firstRow) + ":" + ExcelColumnName(lastColumn) +
           std::to_string(lastRow);
}

bool InsertExcelChartPicture(TExcelSheet& sheet, const std::string& picture)
{
    return sheet.InsertPicture(picture, 0, 340, 485, 380);
}

// Failed covers the picture or the save in memory, before any file is touched; FileFailed is the
// write of the file itself, with writeError giving the reason.
enum class TOutcome { Done, Cancelled, Failed, FileFailed };

}  // namespace

std::string ExcelColumnName(int n)
{
    if (n < 1 || n > 702) return {};
    // Worked numbers: n = 28 gives q = 1 and r = 1, so "ab". n = 26 gives q = 0, so only "z". n =
    // 702 gives q = 26 and r = 25, so "zz". The bound 702 keeps q at 26 or below, so 96 + q stays
    // within 'a'..'z'.
    const int q = (n - 1) / 26;
    const int r = (n - 1) % 26;
    std::string name;
    if (q > 0) name += static_cast<char>(96 + q);
    name += static_cast<char>(97 + r);
    return name;
}

void WriteExcelReport(TExcelSheet& sheet, const TShownTexts& shown)
{
    for (TCellEdge edge : {TCellEdge::Left, TCellEdge::Right, TCellEdge::Top, TCellEdge::Bottom})
        sheet.SetBorderWeight("A3:I20", edge, 2);  // thin lines round every cell
    sheet.SetTopMargin(1 / 0.035);
    sheet.SetBottomMargin(2 / 0.035);
    // Where the machine's fonts make the columns wider than Excel's, the report still prints one
    // page wide.
    sheet.FitToPageWidth();
    sheet.SetColumnWidth(9.5);
    sheet.SetHorizontalAlignment(THorizontalAlignment::Centre);
    sheet.SetRowFont(1, "隶书", 24);
    sheet.SetCell(1, 1, "断路器动特性试验报告");
    sheet.Merge(RangeName(1, 1, 9, 2));

    const auto put = [&sheet](int row, int column, const QString& text) { sheet.SetCell(row, column, text.toStdString()); };
    const auto& header = HeaderLabels();
    // The first five header labels go in column a, rows 3 to 7, each value merged across b to e.
    for (int i = 0; i < 5; ++i) {
        const int row = 3 + i;
        sheet.SetCell(row, 1, header[static_cast<std::size_t>(i)].label);
        put(row, 2, shown.Edit(header[static_cast<std::size_t>(i)].edit));
        sheet.Merge(RangeName(2, row, 5, row));
    }
    // Header labels 5 to 7 go in column f, rows 3 to 5, each value merged across g to i.
    for (int i = 5; i < 8; ++i) {
        const int row = i - 2;
        sheet.SetCell(row, 6, header[static_cast<std::size_t>(i)].label);
        put(row, 7, shown.Edit(header[static_cast<std::size_t>(i)].edit));
        sheet.Merge(RangeName(7, row, 9, row));
    }
    // The ninth header fills rows 6 and 7 on the right, so it sits beside the two lowest left-hand
    // rows.
    sheet.SetCell(6, 6, header[8].label);
    put(6, 7, shown.Edit(header[8].edit));
    sheet.Merge("f6:f7");
    sheet.Merge("g6:i7");

    const std::vector<TBreakColumn> columns = ExportColumns(shown.touchType, shown.operateMode);
    sheet.SetCell(8, 1, "断口");
    for (std::size_t c = 0; c < columns.size(); ++c)
        put(8, 2 + static_cast<int>(c), shown.Caption(columns[c].caption));
    // There is one row per break, from row 9 to row 8 + kBreakCount, with values from column b on.
    for (int k = 1; k <= kBreakCount; ++k) {
        const int row = 8 + k;
        sheet.SetCell(row, 1, BreakName(k));
        for (std::size_t c = 0; c < columns.size(); ++c)
            put(row, 2 + static_cast<int>(c),
                          WithUnit(shown.BreakCell(columns[c].column, k), ColumnUnit(columns[c])));
    }

    // Synchronism and travel in columns 6 and 7, rows 8 to 12 and 14 to 20; the operation, the coil
    // and the compound times in columns 8 and 9, rows 8 to 11 and 14 to 20. The operation as shown.
    const auto& summary = SummaryLabels();
    for (int i = 0; i < 12; ++i) {
        const TExportLabel& label = summary[static_cast<std::size_t>(i)];
        // Row 13 is skipped: i = 4 gives row 12 and i = 5 gives row 14, so i = 11 ends at row 20.
        const int row = i < 5 ? 8 + i : 9 + i;
        sheet.SetCell(row, 6, label.label);
        put(row, 7, WithUnit(shown.Edit(label.edit), label.unit));
    }
    for (int j = 0; j < 11; ++j) {
        const TExportLabel& label = summary[static_cast<std::size_t>(12 + j)];
        // j = 3 gives row 11 and j = 4 gives row 14, so j = 10 ends at row 20; j = 0 (summary[12])
        // carries no unit.
        const int row = j < 4 ? 8 + j : 10 + j;
        sheet.SetCell(row, 8, label.label);
        put(row, 9, (j == 0 ? shown.Edit(label.edit) : WithUnit(shown.Edit(label.edit), label.unit)));
    }
}

void ExportExcelReport(TFrmMain& form, const QString& fileName, const std::string& picture)
{
    TExcelWorkbook workbook;
    // errno is cleared so that a value left by an earlier call is not taken as Create's failure.
    errno = 0;
    if (!workbook.Create(ProgramFolder())) {
        // Where the workbook keeps its working files, not the report, is what could not be made.
        const std::string& folder = workbook.UnmadeFolder();
        // With no unmade folder named, only the plain message is shown.
        WarnExport(folder.empty() ? std::string("启动Excel失败！") : FolderFailureText("启动Excel失败！", folder, FailureReason()));
        return;
    }
    TExportProgress progress(form, QStringLiteral("正在进行Excel报表转换，请稍候..."), 1, 2, 1, 3);
    int writeError = 0;
    const TOutcome outcome = [&] {
        if (progress.Step(1, 2)) return TOutcome::Cancelled;
        WriteExcelReport(workbook.ActiveSheet(), ShownTexts(form));
        if (progress.Step(1, 3)) return TOutcome::Cancelled;
        std::string bytes;
        if (!InsertExcelChartPicture(workbook.ActiveSheet(), picture) || !workbook.Save(bytes)) return TOutcome::Failed;
        // The second bar ends at 3: this step shows it full.
        if (progress.Step(2, 4)) return TOutcome::Cancelled;
        return WriteReportFile(fileName, bytes, writeError) ? TOutcome::Done : TOutcome::FileFailed;
    }();
    if (outcome == TOutcome::Failed) WarnExport("转换成Excel格式失败！");
    if (outcome == TOutcome::FileFailed) WarnExport(WriteFailureText("转换成Excel格式失败！", fileName.toStdString(), writeError));
    progress.Close();
    // Only Cancel keeps the folder shut; a failed export still opens it.
    if (outcome != TOutcome::Cancelled) ShellOpen(QFileInfo(fileName).absolutePath() + QLatin1Char('/'));
}

void ActExportExcelExecute(TFrmMain& form) { RunReportExport(form, QStringLiteral("xlsx"), ExportExcelReport); }
