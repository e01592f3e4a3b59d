#pragma once
// Pages that can be shown in a preview or printed: how many, how large, and each painted on demand.

#include <QImage>
#include <QSizeF>

class QPainter;

class TReportPages {
public:
    virtual ~TReportPages() = default;
    virtual int PageCount() const = 0;
    // Page Number (1..PageCount) as it lies on the paper, in millimetres.
    virtual QSizeF PageSizeMm(int number) const = 0;
    // Paints page Number with the paper's top-left corner at the painter's origin, at the resolution
    // of the painter's device.
    virtual void PaintPage(QPainter& painter, int number) const = 0;

    // Page Number as an image at DotsPerInch, white where nothing is printed.
    QImage RenderPage(int number, int dotsPerInch) const;
};
