#include "UReportActions.h"

#include <QEvent>
#include <QEventLoop>
#include <QScopedValueRollback>

#include <memory>

#include "UDlgMainReport.h"
#include "UDlgPrintAdjust.h"
#include "UReportChart.h"
#include "UReportFill.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "platform/report/TPageSetupDialog.h"
#include "platform/report/TReportSpool.h"
#include "ui/UMain.h"

namespace {

const char* const kNoPrinter = "没有安装打印机，不能打印报告！\r\r请先安装打印机，或用“打印预览”查看报告。";

std::string Utf8(const QString& text) { return text.toStdString(); }

QString NoAnswer(std::chrono::seconds bound)
{
    return QStringLiteral("打印服务在%1秒内没有应答").arg(bound.count());
}

// "打印失败！" with the printer and the reason beneath, as every failure of the program names them.
void SayPrintFailed(const QString& printer, const QString& reason)
{
    ShowMessage(Utf8(QStringLiteral("打印失败！\r\r打印机：%1\r原因：%2。").arg(printer, reason)), kMsgCaption, TMsgIcon::Warning);
}

std::string LookupFailure(const TServiceAnswer<TPrinterLookup>& answer, std::chrono::seconds bound)
{
    return Utf8(answer.end == TServiceWaitEnd::TimedOut ? NoAnswer(bound) : answer.result->failure);
}

// Why the lookup gave no printer to use, as the reason beneath a message: the service could not be
// asked, or printers are installed and none of them could be had as the default; empty otherwise.
std::string WhyNoPrinter(const TServiceAnswer<TPrinterLookup>& answer, std::chrono::seconds bound)
{
    if (answer.end == TServiceWaitEnd::TimedOut || !answer.result->failure.isEmpty()) return LookupFailure(answer, bound);
    if (!answer.result->noDefault.isEmpty()) return Utf8(QStringLiteral("没有默认打印机（%1）").arg(answer.result->noDefault));
    return {};
}

}  // namespace

TReportCommands::TReportCommands(TFrmMain& frm) : QObject(&frm), FFrm(frm)
{
    DlgPrinterSetup = [](const TDefaultPrinter& printer, const TReportSheet& current, QWidget* owner) -> std::optional<TReportSheet> {
        TPageSetupDialog dialog(printer, current, owner);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Sheet();
    };
    frm.installEventFilter(this);
    TReportSpool::RemoveLeftBehind();
}

TReportCommands::~TReportCommands() { TReportSpool::RemoveOwn(); }

TServiceAnswer<TPrinterLookup> TReportCommands::AskDefaultPrinter()
{
    const std::shared_ptr<TPrintService> service = FPrinter.SharedService();
    return AskPrintService<TPrinterLookup>(FFrm, QStringLiteral("正在查询打印机，请稍候..."), kPrinterWait,
                                           [service](TServiceCall& call) { return service->DefaultPrinter(call); });
}

void TReportCommands::ActPrintExecute()
{
    if (FAsking) return;
    const QScopedValueRollback asking(FAsking, true);
    const TServiceAnswer<TPrinterLookup> lookup = AskDefaultPrinter();
    if (lookup.end == TServiceWaitEnd::Cancelled) return;
    if (lookup.end == TServiceWaitEnd::TimedOut || !lookup.result->failure.isEmpty()) {
        ShowMessage("没有取得打印机，不能打印报告！\r\r原因：" + LookupFailure(lookup, kPrinterWait) +
                        "。\r\r请检查打印服务，或用“打印预览”查看报告。",
                    kMsgCaption, TMsgIcon::Warning);
        return;
    }
    if (!lookup.result->noDefault.isEmpty()) {
        ShowMessage("没有默认打印机，不能打印报告！\r\r原因：" + Utf8(lookup.result->noDefault) +
                        "。\r\r请设定默认打印机，或用“打印预览”查看报告。",
                    kMsgCaption, TMsgIcon::Warning);
        return;
    }
    if (!lookup.result->printer) {
        ShowMessage(kNoPrinter, kMsgCaption, TMsgIcon::Warning);
        return;
    }
    const TDefaultPrinter& printer = *lookup.result->printer;
    const TSheetOnPrinter sheet = FPrinter.SheetOf(printer);
    if (!sheet.sheet) {
        SayPrintFailed(printer.name, QStringLiteral("打印机已不提供页面设置所选的纸张（%1）").arg(sheet.missingPaper));
        return;
    }
    PrintOn(printer, *sheet.sheet);
}

void TReportCommands::PrintOn(const TDefaultPrinter& printer, const TReportSheet& sheet)
{
    TQrpMain QrpMain;
    FillReportTexts(FFrm, QrpMain, giLRAdjust, giTopAdjust, TQrpMain::kModePrint, &sheet);
    DrawReportChart(*FFrm.ChartPanel(), QrpMain, kReportChartPrint);
    // The document is ours until the request that hands it over has ended, however late that is.
    auto spool = std::make_shared<TReportSpool>();
    const QString document = spool->FilePath(QStringLiteral("report.pdf"));
    if (!spool->IsValid() || !QrpMain.Report().WritePdf(document, sheet.paper.size)) {
        SayPrintFailed(printer.name, QStringLiteral("报告无法写入临时文件"));
        return;
    }
    const TPrintJob job{printer.name, document, QrpMain.Report().ReportTitle, sheet.paper.keyword};
    const std::shared_ptr<TPrintService> service = FPrinter.SharedService();
    const TServiceAnswer<THandOver> handOver = AskPrintService<THandOver>(
        FFrm, QStringLiteral("正在把报告交给打印机，请稍候..."), kHandOverWait,
        [service, job, spool](TServiceCall& call) { return service->Submit(job, call); });
    switch (handOver.end) {
    case TServiceWaitEnd::Answered:
        if (!handOver.result->taken) SayPrintFailed(printer.name, handOver.result->failure);
        return;
    case TServiceWaitEnd::TimedOut:
    case TServiceWaitEnd::Cancelled:
        // Given up on before its release, the job never prints: it stays held, and is cancelled as
        // soon as the service answers again within ten minutes, found by its marked name where the
        // service never said its number; one still held after that, or left by a run that ended
        // first, is cancelled at a later lookup of the printer once held for a minute. Past the
        // release, the service has the job, and may print it when it wakes.
        if (handOver.pastPointOfNoReturn)
            ShowMessage(Utf8(QStringLiteral("打印服务没有应答！\r\r打印机：%1\r报告已交给打印服务，可能在打印服务恢复后打印。").arg(printer.name)),
                        kMsgCaption, TMsgIcon::Warning);
        else if (handOver.end == TServiceWaitEnd::TimedOut)
            SayPrintFailed(printer.name, NoAnswer(kHandOverWait) + QStringLiteral("，报告没有打印"));
        return;
    }
}

void TReportCommands::ActPrintViewExecute()
{
    if (FPreview) {  // one preview at a time: the one open comes forward
        FPreview->raise();
        FPreview->activateWindow();
        return;
    }
    if (FAsking) return;
    std::optional<TReportSheet> sheet;
    {
        const QScopedValueRollback asking(FAsking, true);
        const TServiceAnswer<TPrinterLookup> lookup = AskDefaultPrinter();
        if (lookup.end == TServiceWaitEnd::Cancelled) return;
        const std::string reason = WhyNoPrinter(lookup, kPrinterWait);
        if (!reason.empty())
            ShowMessage("没有取得打印机的纸张，报告按A4纵向预览。\r\r原因：" + reason + "。", kMsgCaption, TMsgIcon::Information);
        else if (lookup.result->printer)
            sheet = FPrinter.SheetOf(*lookup.result->printer).sheet;
    }
    TQrpMain QrpMain;
    FillReportTexts(FFrm, QrpMain, 0, 0, TQrpMain::kModePreview, sheet ? &*sheet : nullptr);
    DrawReportChart(*FFrm.ChartPanel(), QrpMain, kReportChartPreview);
    FPreview = QuickRepPreview(QrpMain);
    QEventLoop wait;
    connect(FPreview, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
}

void TReportCommands::ActPageSetExecute()
{
    if (FAsking) return;
    const QScopedValueRollback asking(FAsking, true);
    const TServiceAnswer<TPrinterLookup> lookup = AskDefaultPrinter();
    if (lookup.end == TServiceWaitEnd::Cancelled) return;
    std::string reason = WhyNoPrinter(lookup, kPrinterWait);
    if (reason.empty() && !lookup.result->printer) reason = "没有安装打印机";
    if (!reason.empty()) {
        ShowMessage("页面设置出错！\r\r原因：" + reason + "。", kMsgCaption, TMsgIcon::Information);
        return;
    }
    const TDefaultPrinter& printer = *lookup.result->printer;
    const TReportSheet opened = FPrinter.SetUpSheetOf(printer);
    if (const std::optional<TReportSheet> shown = DlgPrinterSetup(printer, opened, &FFrm))
        FPrinter.ConfirmSetUp(printer, opened, *shown);
}

void TReportCommands::ActPrintAdjustExecute()
{
    TFrmPrintAdjust dialog(&FFrm);
    dialog.exec();
}

bool TReportCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing of the report outlives the main window: once the window has been closed, so is the
    // preview, which lets the waiting preview command end.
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
