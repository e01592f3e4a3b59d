/*
 * Runs the steps the Word and Excel exports share. A file-scope guard lets only one export run at
 * a time. RunReportExport takes the chart picture and asks for the file name before handing both
 * to the export. TExportProgress wraps the progress window. WriteReportFile writes the result and
 * records the cause of a failure through FailureReason.
 */
#include "OfficeExport.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "ChartPicture.h"
#include "core/ProgramFolder.h"
#include "core/ReportTemplate.h"
#include "core/UDataCenter.h"
#include "link/DelayMs.h"
#include "platform/AtomicFile.h"
#include "platform/Messages.h"
#include "ui/UMain.h"
#include "ui/UProcess.h"

namespace {

// Marks an export as running while it lives, unless another one ran already.
class TExportRunning {
public:
    // The flag is a function-local static shared by all instances. The first guard finds it false,
    // sets it, and is the only one that clears it. A guard made while another still lives sees
    // First() as false and leaves the flag set for the running export.
    TExportRunning() : FFirst(!Running()) { Running() = true; }
    ~TExportRunning()
    {
        if (FFirst) Running() = false;
    }
    TExportRunning(const TExportRunning&) = delete;
    TExportRunning& operator=(const TExportRunning&) = delete;
    bool First() const { return FFirst; }

private:
    static bool& Running()
    {
        static bool running = false;
        return running;
    }
    bool FFirst;
};

}  // namespace

TExportProgress::TExportProgress(TFrmMain& form, const QString& tip, int countMin, int countMax, int progressMin,
                                 int progressMax)
    : FProcess(new TFrmProcess(&form))
{
    FProcess->SetTip(tip);
    FProcess->SetCountRange(countMin, countMax);
    FProcess->SetProgressRange(progressMin, progressMax);
    FProcess->show();
}

void TExportProgress::SetTip(const QString& tip)
{
    if (FProcess) FProcess->SetTip(tip);
}

bool TExportProgress::Step(int count, int progress)
{
    // A window closed under the export counts as Cancel.
    return !FProcess || FProcess->Step(count, progress);
}

void TExportProgress::Close()
{
    if (FProcess) FProcess->close();
}

void RunReportExport(TFrmMain& form, const QString& suffix, TReportExport exportReport)
{
    // A second export entered while this one is still running returns here at once.
    const TExportRunning running;
    if (!running.First()) return;
    form.ActPara->trigger();
    DelayMs(10);
    // The picture is taken before the name is asked; if the operator cancels, it is dropped
    // unused.
    const std::string picture = SaveChartBitmap(form);
    const QString folder = QString::fromStdString(ProgramFolder() + kReportFolder);
    QDir().mkdir(folder);
    TFileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("导出测试数据");
    request.folder = folder;
    request.defaultSuffix = suffix;
    request.filter = QStringLiteral("试验报告文件(*.%1)").arg(suffix);
    const QString fileName = form.ChooseFile(request);
    if (fileName.isEmpty()) return;
    DelayMs(10);
    exportReport(form, fileName, picture);
}

bool WriteReportFile(const QString& fileName, const std::string& bytes, int& error)
{
    // errno is cleared first so that FailureReason reads only what this write left. The folder is
    // swept whether or not the write succeeded.
    errno = 0;
    const bool written = WriteFileAtomically(fileName.toStdString(), bytes);
    error = written ? 0 : FailureReason();
    RemoveStaleTemporaries(QFileInfo(fileName).absolutePath().toStdString());
    return written;
}

int FailureReason() { return errno != 0 ? errno : EIO; }

void WarnExport(const std::string& text) { ShowMessage(text, kMsgCaption, TMsgIcon::Warning); }
