#include "TReportPrinter.h"

#include <QPrinterInfo>

std::unique_ptr<QPrinter> TReportPrinter::SystemPrinter(const QString& printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Qt falls back on a PDF file when the queue is gone by now; that is no print.
    if (printer->outputFormat() != QPrinter::NativeFormat) return nullptr;
    return printer;
}

TReportPrinter::TReportPrinter() : info_(std::make_unique<TSystemPrinterInfo>()), source_(SystemPrinter) {}

std::optional<TDefaultPrinter> TReportPrinter::Default() const { return info_->DefaultPrinter(); }

QPageLayout TReportPrinter::PageOf(const TDefaultPrinter& printer) const
{
    if (choice_ && choice_->printer == printer.name) return QPageLayout(choice_->pageSize, choice_->orientation, QMarginsF());
    return QPageLayout(printer.pageSize, printer.orientation, QMarginsF());
}

std::unique_ptr<QPrinter> TReportPrinter::Open(const TDefaultPrinter& printer) const
{
    std::unique_ptr<QPrinter> opened = source_(printer.name);
    if (!opened || !opened->isValid()) return nullptr;
    // A new printer object starts on A4 whatever the queue's paper; the report's page is set each time.
    const QPageLayout page = PageOf(printer);
    opened->setPageOrientation(page.orientation());
    opened->setPageSize(page.pageSize());
    return opened;
}

std::unique_ptr<QPrinter> TReportPrinter::OpenDefault() const
{
    const std::optional<TDefaultPrinter> printer = Default();
    return printer ? Open(*printer) : nullptr;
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
