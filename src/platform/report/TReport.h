#pragma once
// A banded report of one page: the paper, its orientation and margins, a title band and a detail
// band stacked from the top margin down, each holding its controls. The report paints onto any
// device (a printer, a PDF file, an image for the preview) at that device's resolution.

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

#include <memory>
#include <utility>
#include <vector>

#include "TReportElements.h"
#include "TReportPages.h"

struct TReportPaper {
    // Width and length of the paper, in millimetres, as it is fed (portrait).
    QSizeF sizeMm{210.0, 297.0};
    // A4 unless custom, then a paper of exactly sizeMm.
    bool custom = false;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10.0, 10.0, 10.0, 10.0};

    QPageSize PageSize() const;
    // The paper as it lies: width and height swapped in landscape.
    QSizeF OrientedSizeMm() const;
};

enum class TBandType { Title, Detail };

class TReportBand {
public:
    TReportBand(TBandType type, int height) : Type(type), Height(height) {}

    const TBandType Type;
    int Height;  // design pixels

    template <typename Element>
    Element& Add(const QString& name)
    {
        elements_.push_back(std::make_unique<Element>(name));
        return static_cast<Element&>(*elements_.back());
    }
    const std::vector<std::unique_ptr<TReportElement>>& Elements() const { return elements_; }
    TReportElement* Find(const QString& name) const;

    // A visible control prints when its top-left corner lies inside the band; one moved below the band
    // is not printed.
    bool Prints(const TReportElement& element) const;

private:
    std::vector<std::unique_ptr<TReportElement>> elements_;
};

class TReport : public TReportPages {
public:
    TReport();

    TReportPaper Paper;
    QString ReportTitle;  // the print job's name and the preview's caption
    TReportBand TitleBand{TBandType::Title, 0};
    TReportBand DetailBand{TBandType::Detail, 0};

    int PageCount() const override { return 1; }
    QSizeF PageSizeMm(int number) const override;
    void PaintPage(QPainter& painter, int number) const override;

    // Writes the report as a PDF file for the printer: each page on Sheet, laid in the report's
    // orientation, the report drawn from the sheet's corner in its own margins. False when the file
    // could not be written whole.
    bool WritePdf(const QString& file, const QPageSize& sheet) const;

    // Where each printed control lies on the page, in design pixels from the paper's top-left corner.
    std::vector<std::pair<const TReportElement*, QRectF>> PrintedExtents() const;

private:
    // Top-left corner of each band on the page, in design pixels.
    QPointF TitleOrigin() const;
    QPointF DetailOrigin() const;
};
