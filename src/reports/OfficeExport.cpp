#include "OfficeExport.h"

#include <QDir>

#include "ChartPicture.h"
#include "core/ProgramFolder.h"
#include "core/UDataCenter.h"
#include "link/DelayMs.h"
#include "platform/Messages.h"
#include "ui/UMain.h"
#include "ui/UProcess.h"

namespace {

bool gExportRunning = false;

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

TExportRunning::TExportRunning() : FFirst(!gExportRunning) { gExportRunning = true; }

TExportRunning::~TExportRunning()
{
    if (FFirst) gExportRunning = false;
}

QString ChooseReportFile(TFrmMain& form, const QString& suffix, std::string& picture)
{
    form.ActPara->trigger();
    DelayMs(10);
    picture = SaveChartBitmap(form);
    const QString folder = QString::fromStdString(ProgramFolder()) + QStringLiteral("报表文件");
    QDir().mkdir(folder);
    TFileDialogSpec spec;
    spec.save = true;
    spec.title = QStringLiteral("导出测试数据");
    spec.folder = folder;
    spec.defaultSuffix = suffix;
    spec.filter = QStringLiteral("试验报告文件(*.%1)").arg(suffix);
    const QString fileName = form.ChooseFile(spec);
    if (!fileName.isEmpty()) DelayMs(10);
    return fileName;
}

void WarnExport(const char* text) { ShowMessage(text, kMsgCaption, TMsgIcon::Warning); }
