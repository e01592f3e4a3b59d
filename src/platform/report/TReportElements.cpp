#include "TReportElements.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "TReportUnits.h"
#include "platform/chart/TChart.h"

namespace {

// Texts are laid out as on a 1200-dpi printer whatever the device, then scaled to it: glyph advances
// are rounded to whole pixels of the device they are laid out for, which makes a small text on a
// screen up to a tenth shorter or longer than on paper. So a text is as long in the preview as on
// paper, and the rectangle measured for it holds it on every device.
constexpr double kTextDpi = 1200.0;
constexpr double kDesignPerTextDot = kDesignDpi / kTextDpi;

const QPaintDevice* TextDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(kTextDpi / kMmPerInch * 1000.0));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// A rule on the device: whole device pixels, never thinner than one, so that no zoom loses it.
QRect RuleOnDevice(const TPageScale& scale, const QRectF& design)
{
    const QRectF r = scale.ToDevice(design);
    return QRect(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top())),
                 std::max(1, static_cast<int>(std::lround(r.width()))), std::max(1, static_cast<int>(std::lround(r.height()))));
}

// Each glyph of Line turned a quarter to the left inside its own cell, the cells side by side.
void DrawTurnedGlyphs(QPainter& painter, const QString& line, QPointF topLeft, const QFontMetricsF& metrics)
{
    QTextBoundaryFinder glyphs(QTextBoundaryFinder::Grapheme, line);
    double x = topLeft.x();
    for (qsizetype from = 0, to = glyphs.toNextBoundary(); to != -1; from = to, to = glyphs.toNextBoundary()) {
        const QString glyph = line.mid(from, to - from);
        const double advance = metrics.horizontalAdvance(glyph);
        painter.save();
        painter.translate(x + advance / 2.0, topLeft.y() + metrics.height() / 2.0);
        painter.rotate(-90.0);
        painter.drawText(QPointF(-advance / 2.0, -metrics.height() / 2.0 + metrics.ascent()), glyph);
        painter.restore();
        x += advance;
    }
}

}  // namespace

void TReportLabel::SetHeightMm(double mm) { Height = static_cast<int>(std::lround(MmToDesign(mm))); }

double TReportLabel::HeightMm() const { return DesignToMm(Height); }

QStringList TReportLabel::Lines() const
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return Caption.split(lineBreak);
}

QRectF TReportLabel::Extent() const
{
    if (Caption.isEmpty()) return {};
    const QFontMetricsF metrics(Font.ToQFont(), TextDevice());
    const double lineHeight = metrics.height() * kDesignPerTextDot;
    if (!AutoSize) return QRectF(Left, Top, Width, std::max<double>(Height, lineHeight));
    const QStringList lines = Lines();
    double width = 0.0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line) * kDesignPerTextDot);
    const double height = static_cast<double>(lines.size() - 1) * metrics.lineSpacing() * kDesignPerTextDot + lineHeight;
    return QRectF(Left, Top, width, height);
}

void TReportLabel::Paint(QPainter& painter, const TPageScale& scale, QPointF origin) const
{
    if (Caption.isEmpty()) return;
    const QRectF box = scale.ToDevice(Extent().translated(origin));
    if (!AutoSize) painter.setClipRect(box, Qt::IntersectClip);
    // From here on the painter counts in dots of the text resolution from the box's corner; the
    // device turns points into its own pixels, so the font is sized to come out at that resolution.
    painter.translate(box.topLeft());
    painter.scale(scale.x * kDesignPerTextDot, scale.y * kDesignPerTextDot);
    const QFont font = Font.ToQFont();
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * kTextDpi / painter.device()->logicalDpiY());
    painter.setFont(scaled);
    painter.setPen(QColor::fromRgb(Font.colour));
    const QFontMetricsF metrics(font, TextDevice());
    // Measured in dots of the text resolution, which every device shares, so that the same lines show
    // on paper as in the preview.
    const QRectF extent = Extent();
    const double width = extent.width() / kDesignPerTextDot;
    const double height = extent.height() / kDesignPerTextDot;
    const QStringList lines = Lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const double top = static_cast<double>(i) * metrics.lineSpacing();
        // A line that the label's height would cut across is left out: half a line reads as nothing,
        // or as something else.
        if (!AutoSize && i > 0 && top + metrics.height() > height) break;
        const double advance = metrics.horizontalAdvance(line);
        painter.save();
        double x = 0.0;
        if (!AutoSize && NarrowToFit && advance > width) {
            painter.scale(width / advance, 1.0);
        } else if (!AutoSize) {
            const double spare = width - advance;
            if (Alignment & Qt::AlignHCenter) x += spare / 2.0;
            if (Alignment & Qt::AlignRight) x += spare;
        }
        if (Font.Vertical())
            DrawTurnedGlyphs(painter, line, QPointF(x, top), metrics);
        else
            painter.drawText(QPointF(x, top + metrics.ascent()), line);
        painter.restore();
    }
}

QRectF TReportShape::Extent() const
{
    if (Width <= 0 || Height <= 0) return {};
    return QRectF(Left, Top, Width, Height);
}

void TReportShape::Paint(QPainter& painter, const TPageScale& scale, QPointF origin) const
{
    if (Width <= 0 || Height <= 0) return;
    const QRectF outer(origin.x() + Left, origin.y() + Top, Width, Height);
    const QBrush ink(Qt::black);
    if (Width <= 2 || Height <= 2) {
        painter.fillRect(RuleOnDevice(scale, outer), ink);
        return;
    }
    // The pen lies inside the rectangle, one design pixel wide.
    for (const QRectF& edge : {QRectF(outer.left(), outer.top(), outer.width(), 1.0),
                               QRectF(outer.left(), outer.bottom() - 1.0, outer.width(), 1.0),
                               QRectF(outer.left(), outer.top(), 1.0, outer.height()),
                               QRectF(outer.right() - 1.0, outer.top(), 1.0, outer.height())})
        painter.fillRect(RuleOnDevice(scale, edge), ink);
}

TReportChart::TReportChart(QString name) : TReportElement(std::move(name)), chart_(std::make_unique<TChart>()) {}

TReportChart::~TReportChart() = default;

QRectF TReportChart::Extent() const
{
    if (Width <= 0 || Height <= 0) return {};
    return QRectF(Left, Top, Width, Height);
}

void TReportChart::Paint(QPainter& painter, const TPageScale& scale, QPointF origin) const
{
    if (Width <= 0 || Height <= 0) return;
    const QRect target = scale.ToDevice(QRectF(origin.x() + Left, origin.y() + Top, Width, Height)).toAlignedRect();
    chart_->Paint(painter, target);
}
