/*
 * Implements the one-page report: its paper size, the band origins, painting at the device's
 * resolution, PDF output and where printed controls lie. PaintPage and PrintedExtents both walk
 * the title band and then the detail band, each from its own origin, and both skip the controls a
 * band does not print, so the extents match what is painted. Design pixels become device pixels
 * through the device's logical dpi over kDesignDpi.
 */
#include "TReport.h"

#include <QPainter>
#include <QFileInfo>
#include <QPdfWriter>

#include <cmath>

#include "TReportUnits.h"

QPageSize TReportPaper::PageSize() const
{
    // Unless custom is set, the paper is A4 whatever sizeMm holds.
    if (!custom) return QPageSize(QPageSize::A4);
    const QString name = QStringLiteral("%1 x %2 mm").arg(sizeMm.width()).arg(sizeMm.height());
    // ExactMatch keeps the size as given rather than snapping it to a nearby standard size; for
    // example, 100 by 150 is named "100 x 150 mm".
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
    // Top must fall in 0..Height-1, so a band of Height 0 prints none of its controls.
    return element.Visible && element.Top >= 0 && element.Top < Height;
}

TReport::TReport() = default;

QSizeF TReport::PageSizeMm(int) const { return Paper.OrientedSizeMm(); }

QPointF TReport::TitleOrigin() const { return {MmToDesign(Paper.marginsMm.left()), MmToDesign(Paper.marginsMm.top())}; }

// The detail band begins directly below the title band, the title band's Height in design pixels
// further down.
QPointF TReport::DetailOrigin() const { return TitleOrigin() + QPointF(0.0, TitleBand.Height); }

void TReport::PaintPage(QPainter& painter, int) const
{
    const QPaintDevice* device = painter.device();
    // A device at twice the design resolution gets a scale of 2 on that axis.
    const TPageScale scale{device->logicalDpiX() / kDesignDpi, device->logicalDpiY() / kDesignDpi};
    painter.save();
    // The paper edge is the only limit: a band taller than the room left runs on to the paper's end.
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));
    for (const auto& [band, origin] : {std::pair{&TitleBand, TitleOrigin()}, std::pair{&DetailBand, DetailOrigin()}}) {
        for (const auto& element : band->Elements()) {
            if (!band->Prints(*element)) continue;
            // Each element paints inside its own save and restore, so the clips and transforms it
            // sets do not carry over to the next element.
            painter.save();
            element->Paint(painter, scale, origin);
            painter.restore();
        }
    }
    painter.restore();
}

bool TReport::WritePdf(const QString& file, const QPageSize& sheet) const
{
    bool written = false;
    {
        QPdfWriter writer(file);
        writer.setResolution(kPrintDpi);
        writer.setTitle(ReportTitle);
        // The report keeps its own margins, measured from the sheet's edge.
        if (!writer.setPageLayout(QPageLayout(sheet, Paper.orientation, QMarginsF()))) return false;
        QPainter painter;
        written = painter.begin(&writer);
        for (int number = 1; written && number <= PageCount(); ++number) {
            // Page 1 is the writer's first page, and each later page needs newPage; a failure ends
            // the loop.
            if (number > 1) written = writer.newPage();
            if (written) PaintPage(painter, number);
        }
        // end is called whenever begin succeeded, even after a failed page, and a failing end also
        // fails the write.
        if (painter.isActive()) written = painter.end() && written;
    }  // the writer closes its file here
    // This runs after the writer's scope so that the size is that of the closed file; an empty
    // file counts as not written.
    return written && QFileInfo(file).size() > 0;
}

std::vector<std::pair<const TReportElement*, QRectF>> TReport::PrintedExtents() const
{
    std::vector<std::pair<const TReportElement*, QRectF>> extents;
    for (const auto& [band, origin] : {std::pair{&TitleBand, TitleOrigin()}, std::pair{&DetailBand, DetailOrigin()}}) {
        for (const auto& element : band->Elements()) {
            if (!band->Prints(*element)) continue;
            const QRectF extent = element->Extent();
            // Controls with empty extents, such as a label without a caption, are left out; the
            // rest are moved from band coordinates to page coordinates.
            if (!extent.isEmpty()) extents.emplace_back(element.get(), extent.translated(origin));
        }
    }
    return extents;
}
