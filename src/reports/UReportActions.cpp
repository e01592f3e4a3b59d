#include "UReportActions.h"

#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QPageSetupDialog>
#include <QPrinter>

#include "UDlgMainReport.h"
#include "UDlgPreview.h"
#include "UDlgPrintAdjust.h"
#include "UReportChart.h"
#include "UReportFill.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "ui/UMain.h"

namespace {
void ShowPrintFailed() { ShowMessage("打印失败！\r\r请检查打印机是否正常。", kMsgCaption, TMsgIcon::Warning); }

// Qt's page set-up of a print service's queue opens on the queue's own default paper, whatever paper
// the printer object holds, and OK writes what it shows: the paper the next print takes is chosen in
// it before it opens, where the queue offers that paper.
void OpenOnPaper(QPageSetupDialog& dialog, const QPageSize& paper)
{
    auto* papers = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    if (!papers) return;
    for (int i = 0; i < papers->count(); ++i) {
        const QVariant offered = papers->itemData(i);
        if (offered.canConvert<QPageSize>() && offered.value<QPageSize>().isEquivalentTo(paper)) {
            papers->setCurrentIndex(i);
            return;
        }
    }
}
}  // namespace

TReportCommands::TReportCommands(TFrmMain& frm) : QObject(&frm), FFrm(frm)
{
    DlgPrinterSetup = [](QPrinter& printer, QWidget* owner) {
        QPageSetupDialog dialog(&printer, owner);
        OpenOnPaper(dialog, printer.pageLayout().pageSize());
        dialog.exec();
    };
    frm.installEventFilter(this);
}

void TReportCommands::ActPrintExecute()
{
    const std::optional<TDefaultPrinter> target = FPrinter.Default();
    if (!target) {
        ShowMessage("没有安装打印机，不能打印报告！\r\r请先安装打印机，或用“打印预览”查看报告。", kMsgCaption,
                    TMsgIcon::Warning);
        return;
    }
    const TReportPrinter::TJob job = FPrinter.Open(*target);
    if (!job.printer) {
        ShowPrintFailed();
        return;
    }
    TQrpMain QrpMain;
    FillReportTexts(FFrm, QrpMain, giLRAdjust, giTopAdjust, TQrpMain::kModePrint, job.printer.get());
    DrawReportChart(*FFrm.ChartPanel(), QrpMain, kReportChartPrint);
    const std::optional<QPageSize> paper = QrpMain.Report().Print(*job.printer);
    if (!paper || !job.submit(QrpMain.Report().ReportTitle, *paper)) ShowPrintFailed();
}

void TReportCommands::ActPrintViewExecute()
{
    if (FPreview) {  // one preview at a time: the one open comes forward
        FPreview->raise();
        FPreview->activateWindow();
        return;
    }
    TQrpMain QrpMain;
    FillReportTexts(FFrm, QrpMain, 0, 0, TQrpMain::kModePreview, FPrinter.OpenDefault().get());
    DrawReportChart(*FFrm.ChartPanel(), QrpMain, kReportChartPreview);
    FPreview = QuickRepPreview(QrpMain);
    QEventLoop wait;
    connect(FPreview, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
}

void TReportCommands::ActPageSetExecute()
{
    const std::optional<TDefaultPrinter> target = FPrinter.Default();
    const std::unique_ptr<QPrinter> printer = target ? FPrinter.Open(*target).printer : nullptr;
    if (!printer) {
        ShowMessage("页面设置出错！", kMsgCaption, TMsgIcon::Information);
        return;
    }
    const QPageLayout before = printer->pageLayout();
    DlgPrinterSetup(*printer, &FFrm);
    // Only a paper or orientation changed here is the operator's choice; otherwise the printer's
    // own default goes on holding, and is followed when it changes.
    const QPageLayout after = printer->pageLayout();
    if (!after.pageSize().isEquivalentTo(before.pageSize()) || after.orientation() != before.orientation())
        FPrinter.ChoosePage(*target, after);
}

void TReportCommands::ActPrintAdjustExecute()
{
    TFrmPrintAdjust dialog(&FFrm);
    dialog.exec();
}

bool TReportCommands::eventFilter(QObject* watched, QEvent* event)
{
    // A preview does not outlive the main window: once the window has been closed, so is the preview,
    // which lets the waiting preview command end.
    if (watched == &FFrm && event->type() == QEvent::Hide && !event->spontaneous() && FPreview) FPreview->close();
    return QObject::eventFilter(watched, event);
}

TReportCommands* InstallPrintReport(TFrmMain& frm)
{
    auto* commands = new TReportCommands(frm);
    frm.InstallCommand(TMainCommand::Print, [commands] { commands->ActPrintExecute(); });
    frm.InstallCommand(TMainCommand::PrintView, [commands] { commands->ActPrintViewExecute(); });
    frm.InstallCommand(TMainCommand::PageSet, [commands] { commands->ActPageSetExecute(); });
    frm.InstallCommand(TMainCommand::PrintAdjust, [commands] { commands->ActPrintAdjustExecute(); });
    return commands;
}
