#include "TReport.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>

#include "TReportUnits.h"

QPageSize TReportPaper::PageSize() const
{
    if (!custom) return QPageSize(QPageSize::A4);
    const QString name = QStringLiteral("%1 x %2 mm").arg(sizeMm.width()).arg(sizeMm.height());
    return QPageSize(sizeMm, QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

QSizeF TReportPaper::OrientedSizeMm() const
{
    const QSizeF size = custom ? sizeMm : QSizeF(210.0, 297.0);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

TReportElement* TReportBand::Find(const QString& name) const
{
    for (const auto& element : elements_)
        if (element->Name() == name) return element.get();
    return nullptr;
}

bool TReportBand::Prints(const TReportElement& element) const
{
    return element.Visible && element.Top >= 0 && element.Top < Height;
}

TReport::TReport() = default;

QSizeF TReport::PageSizeMm(int) const { return Paper.OrientedSizeMm(); }

QPointF TReport::TitleOrigin() const { return {MmToDesign(Paper.marginsMm.left()), MmToDesign(Paper.marginsMm.top())}; }

QPointF TReport::DetailOrigin() const { return TitleOrigin() + QPointF(0.0, TitleBand.Height); }

void TReport::PaintPage(QPainter& painter, int) const
{
    const QPaintDevice* device = painter.device();
    const TPageScale scale{device->logicalDpiX() / kDesignDpi, device->logicalDpiY() / kDesignDpi};
    const QSizeF paper = Paper.OrientedSizeMm();
    painter.save();
    // The paper edge is the only limit: a band taller than the room left runs on to the paper's end.
    painter.setClipRect(scale.ToDevice(QRectF(0.0, 0.0, MmToDesign(paper.width()), MmToDesign(paper.height()))));
    for (const auto& [band, origin] : {std::pair{&TitleBand, TitleOrigin()}, std::pair{&DetailBand, DetailOrigin()}}) {
        for (const auto& element : band->Elements()) {
            if (!band->Prints(*element)) continue;
            painter.save();
            element->Paint(painter, scale, origin);
            painter.restore();
        }
    }
    painter.restore();
}

std::optional<QPageSize> TReport::Print(QPrinter& printer) const
{
    const QPageLayout before = printer.pageLayout();
    const bool fullPageBefore = printer.fullPage();
    printer.setDocName(ReportTitle);
    printer.setFullPage(true);  // the report keeps its own margins, measured from the paper's edge
    // Paper and orientation only: a printer that cannot print to the paper's edge keeps margins of its
    // own, which a full-page print does not go by, and it refuses a page asked for without them.
    bool done = printer.setPageSize(Paper.PageSize()) && printer.setPageOrientation(Paper.orientation);
    if (done) {
        QPainter painter;
        done = painter.begin(&printer);
        for (int number = 1; done && number <= PageCount(); ++number) {
            if (number > 1) done = printer.newPage();
            if (done) PaintPage(painter, number);
        }
        if (painter.isActive()) done = painter.end() && done;
        done = done && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
    }
    const QPageSize printedOn = printer.pageLayout().pageSize();
    printer.setFullPage(fullPageBefore);
    printer.setPageLayout(before);
    if (!done) return std::nullopt;
    return printedOn;
}

std::vector<std::pair<const TReportElement*, QRectF>> TReport::PrintedExtents() const
{
    std::vector<std::pair<const TReportElement*, QRectF>> extents;
    for (const auto& [band, origin] : {std::pair{&TitleBand, TitleOrigin()}, std::pair{&DetailBand, DetailOrigin()}}) {
        for (const auto& element : band->Elements()) {
            if (!band->Prints(*element)) continue;
            const QRectF extent = element->Extent();
            if (!extent.isEmpty()) extents.emplace_back(element.get(), extent.translated(origin));
        }
    }
    return extents;
}
