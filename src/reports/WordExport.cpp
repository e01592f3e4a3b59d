#include "WordExport.h"

#include <cerrno>
#include <memory>

#include "ExportLabels.h"
#include "OfficeExport.h"
#include "TemplateRefusal.h"
#include "core/ReadFailure.h"
#include "core/ReportTemplate.h"
#include "core/TTestParam.h"
#include "core/WriteFailure.h"
#include "platform/AtomicFile.h"
#include "platform/shell/ShellOpen.h"
#include "platform/word/TWordDocument.h"
#include "platform/word/TZipPackage.h"
#include "ui/UMain.h"

namespace {

constexpr double kPictureWidth = 469;   // points, whatever the chart's size on screen
constexpr double kPictureHeight = 350;

constexpr const char* kTemplateMismatch = "模板格式不匹配！";

enum class TOutcome { Done, Cancelled, TemplateMismatch, FileFailed };

// The steps of the export that deal with the document, under the names the program always gave them.
class TWordReport {
public:
    explicit TWordReport(TFrmMain& form) : FForm(form) {}

    // Nothing to start here but the document, which lives in memory.
    void StartWord() { wDoc = std::make_unique<TWordDocument>(); }
    bool OpenWordDocument(const std::string& templateBytes)
    {
        TRefusal refusal;
        if (wDoc->Open(templateBytes, &refusal)) return true;
        FMismatch = TemplateRefusalReason(refusal);
        return false;
    }
    TOutcome FillWordReport(const QString& fileName, const std::string& picture)
    {
        if (!WriteWordReport()) return TOutcome::TemplateMismatch;
        return InsertWordChartPicture(fileName, picture);
    }
    void CloseWord() { wDoc.reset(); }
    // Why the template did not fit.
    const std::string& MismatchReason() const { return FMismatch; }
    // Why the report file could not be written (an errno).
    int WriteError() const { return FWriteError; }

private:
    bool WriteWordReport()
    {
        for (const TWordCell& cell : WordReportCells(ShownTexts(FForm))) {
            if (wDoc->SetCellText(1, cell.row, cell.column, cell.text.toStdString())) continue;
            FMismatch = MissingCellReason(wDoc->TableCount() > 0, cell.row, cell.column);
            return false;
        }
        return true;
    }

    TOutcome InsertWordChartPicture(const QString& fileName, const std::string& picture)
    {
        wDoc->FindWord("pic");
        wDoc->AddPicture(picture, "bmp", kPictureWidth, kPictureHeight);
        const std::string document = wDoc->Save();
        if (document.empty()) {
            FMismatch = kReportNotAssembled;
            return TOutcome::TemplateMismatch;
        }
        return WriteReportFile(fileName, document, FWriteError) ? TOutcome::Done : TOutcome::FileFailed;
    }

    TFrmMain& FForm;
    std::unique_ptr<TWordDocument> wDoc;
    std::string FMismatch;
    int FWriteError = 0;
};

}  // namespace

std::vector<TWordCell> WordReportCells(const TShownTexts& shown)
{
    std::vector<TWordCell> cells;
    const auto& header = HeaderLabels();
    for (int i = 0; i < 5; ++i) cells.push_back({1 + i, 2, shown.Edit(header[static_cast<std::size_t>(i)].edit)});
    for (int i = 5; i < 9; ++i) cells.push_back({i - 4, 4, shown.Edit(header[static_cast<std::size_t>(i)].edit)});

    const std::vector<TBreakColumn> columns = ExportColumns(shown.touchType, shown.operateMode);
    for (std::size_t c = 0; c < columns.size(); ++c)
        cells.push_back({6, 2 + static_cast<int>(c), shown.Caption(columns[c].caption)});
    for (int k = 1; k <= kBreakCount; ++k) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The count, resistance and metal-short cells set their unit two blanks off.
            const std::string_view column = columns[c].column;
            const int blanks = column == "Tc" || column == "Jd" ? 2 : 1;
            cells.push_back({6 + k, 2 + static_cast<int>(c),
                             WithUnit(shown.BreakCell(columns[c].column, k), ColumnUnit(columns[c]), blanks)});
        }
    }

    // Synchronism and travel in column 7, rows 6 to 10 and 12 to 18.
    const auto& summary = SummaryLabels();
    for (int i = 0; i < 12; ++i) {
        const TExportLabel& label = summary[static_cast<std::size_t>(i)];
        cells.push_back({i < 5 ? 6 + i : 7 + i, 7, WithUnit(shown.Edit(label.edit), label.unit)});
    }
    // The operation as shown, then the coil in rows 7 to 9 and the compound times in rows 12 to 18;
    // resistance and times with two blanks before the unit.
    cells.push_back({6, 9, shown.Edit(summary[12].edit)});
    for (int j = 1; j < 11; ++j) {
        const TExportLabel& label = summary[static_cast<std::size_t>(12 + j)];
        cells.push_back({j < 4 ? 6 + j : 8 + j, 9, WithUnit(shown.Edit(label.edit), label.unit, j < 3 ? 1 : 2)});
    }
    return cells;
}

void ExportWordReport(TFrmMain& form, const QString& fileName, const std::string& picture)
{
    const std::string templatePath = GetReportTemplatePath();
    if (templatePath.empty()) return;  // already said
    TExportProgress progress(form, QStringLiteral("正在为报表转换作准备，请稍候..."), 1, 4, 1, 3);
    std::string templateBytes;
    if (!ReadWholeFile(templatePath, templateBytes, TZipPackage::kMaxArchiveBytes)) {
        // A template larger than any package we open does not fit; one that cannot be read is the system's.
        const int error = errno;
        WarnExport(error == EFBIG ? FileFailureText(kTemplateMismatch, templatePath, TemplateRefusalReason(TRefusalKind::ArchiveTooLarge))
                                  : FileFailureText("系统操作发生意外！", templatePath, ReadFailureReason(error)));
        return;
    }
    TWordReport word(form);
    word.StartWord();
    const TOutcome outcome = [&] {
        if (progress.Step(1, 1)) return TOutcome::Cancelled;
        progress.SetTip(QStringLiteral("正在模板制作过程中..."));
        if (progress.Step(2, 2)) return TOutcome::Cancelled;
        if (!word.OpenWordDocument(templateBytes)) return TOutcome::TemplateMismatch;
        std::string().swap(templateBytes);  // the document holds its parts: the bytes need not stay
        progress.SetTip(QStringLiteral("正在加载数据过程中..."));
        if (progress.Step(3, 3)) return TOutcome::Cancelled;
        return word.FillWordReport(fileName, picture);
    }();
    word.CloseWord();
    if (outcome == TOutcome::TemplateMismatch) WarnExport(FileFailureText(kTemplateMismatch, templatePath, word.MismatchReason()));
    if (outcome == TOutcome::FileFailed) WarnExport(WriteFailureText("系统操作发生意外！", fileName.toStdString(), word.WriteError()));
    if (outcome == TOutcome::Done) ShellOpen(fileName);
}

void ActExportWordExecute(TFrmMain& form) { RunReportExport(form, QStringLiteral("docx"), ExportWordReport); }
