/*
 * Rasterises one page through the subclass's PaintPage onto a white image sized from the paper's
 * millimetres.
 */
#include "TReportPages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TReportUnits.h"

QImage TReportPages::RenderPage(int number, int dotsPerInch) const
{
    const QSizeF paper = PageSizeMm(number);
    // Millimetres become whole dots, at least one each way: A4's 210 mm at 96 dpi is 210 / 25.4 *
    // 96 = 793.7, so 794.
    const QSize pixels(std::max(1, static_cast<int>(std::lround(paper.width() / kMmPerInch * dotsPerInch))),
                       std::max(1, static_cast<int>(std::lround(paper.height() / kMmPerInch * dotsPerInch))));
    QImage image(pixels, QImage::Format_RGB32);
    // Whole dots per metre that the image reports back as exactly DotsPerInch.
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / kMmPerInch * 1000.0));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, number);
    return image;
}
