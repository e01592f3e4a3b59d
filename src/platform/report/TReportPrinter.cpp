#include "TReportPrinter.h"

#include <QPrinterInfo>
#include <QTemporaryDir>

#include "TPrintQueue.h"

TReportPrinter::TJob TReportPrinter::SystemJob(const QString& printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) return {};
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Qt falls back on a PDF file when the queue is gone by now; that is no print.
    if (printer->outputFormat() != QPrinter::NativeFormat) return {};
    // Qt hands a job to the queue itself and never looks at the answer, so a queue that refuses it
    // would go unnoticed: the queue's document goes to a file of ours instead, and we hand that over.
    auto spool = std::make_shared<QTemporaryDir>();
    if (!spool->isValid()) return {};
    const QString document = spool->filePath(QStringLiteral("job"));  // a ".pdf" would make it Qt's PDF printer
    printer->setOutputFileName(document);
    return {std::move(printer), [spool, printerName, document](const QString& title, const QPageSize& paper) {
                return SubmitToPrintQueue(printerName, document, title, paper.key());
            }};
}

TReportPrinter::TReportPrinter() : info_(std::make_unique<TSystemPrinterInfo>()), source_(SystemJob) {}

std::optional<TDefaultPrinter> TReportPrinter::Default() const { return info_->DefaultPrinter(); }

QPageLayout TReportPrinter::PageOf(const TDefaultPrinter& printer) const
{
    if (choice_ && choice_->printer == printer.name) return QPageLayout(choice_->pageSize, choice_->orientation, QMarginsF());
    return QPageLayout(printer.pageSize, printer.orientation, QMarginsF());
}

TReportPrinter::TJob TReportPrinter::Open(const TDefaultPrinter& printer) const
{
    TJob job = source_(printer.name);
    if (!job.printer || !job.printer->isValid()) return {};
    // A new printer object starts on A4 whatever the queue's paper; the report's page is set each time.
    const QPageLayout page = PageOf(printer);
    job.printer->setPageOrientation(page.orientation());
    job.printer->setPageSize(page.pageSize());
    return job;
}

std::unique_ptr<QPrinter> TReportPrinter::OpenDefault() const
{
    const std::optional<TDefaultPrinter> printer = Default();
    return printer ? Open(*printer).printer : nullptr;
}

void TReportPrinter::ChoosePage(const TDefaultPrinter& printer, const QPageLayout& page)
{
    choice_ = TChoice{printer.name, page.pageSize(), page.orientation()};
}

void TReportPrinter::SetInfo(std::unique_ptr<TPrinterInfo> info) { info_ = std::move(info); }

void TReportPrinter::SetSource(TSource source) { source_ = std::move(source); }

TPrinterPaper PaperOf(const QPrinter* printer)
{
    TPrinterPaper paper;
    if (!printer) return paper;
    const QPageLayout layout = printer->pageLayout();
    paper.portrait = layout.orientation() == QPageLayout::Portrait;
    paper.isA4 = layout.pageSize().id() == QPageSize::A4;
    return paper;
}
