#pragma once
// Where a painted page or part of one has ink.

#include <QImage>
#include <QRect>

// The smallest rectangle holding every pixel of Image that is not white; empty when all is white.
inline QRect InkBounds(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect ink;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < rgb.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0) ink |= QRect(first, y, last - first + 1, 1);
    }
    return ink;
}
