#include "TReportPrinter.h"

#include <QPrinterInfo>

std::unique_ptr<QPrinter> TReportPrinter::SystemDefault()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
    return printer;
}

QPrinter* TReportPrinter::Current()
{
    if (!printer_ && source_) printer_ = source_();
    return printer_.get();
}

void TReportPrinter::SetSource(TSource source)
{
    printer_.reset();
    source_ = std::move(source);
}

TPrinterPaper PaperOf(const QPrinter* printer)
{
    TPrinterPaper paper;
    if (!printer) return paper;
    const QPageLayout layout = printer->pageLayout();
    paper.portrait = layout.orientation() == QPageLayout::Portrait;
    paper.isA4 = layout.pageSize().id() == QPageSize::A4;
    return paper;
}
