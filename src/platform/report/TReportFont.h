#pragma once
// A report control's font as the report names it: a family of the original desktop ("Arial", "宋体",
// "楷体_GB2312"), a size in points, bold, a colour. A family written with a leading "@" is the
// vertical form of the font: each glyph is turned a quarter to the left, so that a column of
// characters reads across when the printed strip is turned a quarter to the right.

#include <QFont>
#include <QRgb>
#include <QString>

struct TReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 8.0;
    bool bold = false;
    QRgb colour = qRgb(0, 0, 0);

    bool Vertical() const { return family.startsWith(QLatin1Char('@')); }
    // The font to paint with; the family names of the original desktop are mapped to the nearest
    // installed ones the first time any font is made.
    QFont ToQFont() const;
};
