/*
 * Lays out and paints a chart widget. MetricsOn gathers fonts and metrics for a paint device, and
 * PlotRectIn cuts the plot rectangle out of a target by taking room for the title, tick texts and
 * axis titles. XMap and YMap turn the view (axis limits or the zoom rectangle) into pixel maps
 * over that rectangle. Paint fills the background, draws the title and PaintAxes, then clips to
 * the plot interior and draws each visible series from the lines Reduced caches per entry. The
 * mouse handlers track a left-button drag, which paintEvent outlines and mouseReleaseEvent turns
 * into a zoom or an undo.
 */
#include "TChart.h"

#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMinZoomPixels = 4;  // a smaller rectangle is a click that slipped, not a zoom
const QColor kGridColour(160, 160, 160);
const QColor kBandColour(0, 0, 0);

// Ticks of a time axis and of a value axis over a span of pixels, far enough apart for their texts.
std::vector<double> XTicks(double minimum, double maximum, int pixels, const QFontMetrics& metrics)
{
    // A time tick needs six average characters plus one line height, so horizontal texts never
    // touch.
    return AxisTicks(minimum, maximum, pixels, 6.0 * metrics.averageCharWidth() + metrics.height());
}

// Tick texts smaller than the chart's own font (texts meant to be unreadable) space the ticks no
// closer than that font would.
std::vector<double> YTicks(double minimum, double maximum, int pixels, const QFontMetrics& metrics,
                           const QFontMetrics& chartFont)
{
    return AxisTicks(minimum, maximum, pixels, 1.5 * std::max(metrics.height(), chartFont.height()));
}

// With fewer than two ticks there is no spacing to measure, so a step of one is used, which
// formats texts without decimals.
double TickStep(const std::vector<double>& ticks) { return ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0; }

int WidestTickText(const std::vector<double>& ticks, const QFontMetrics& metrics)
{
    int widest = 0;
    // Each text is formatted with the same step as when painted, so the measured width matches
    // what PaintAxes draws.
    for (double value : ticks) widest = std::max(widest, metrics.horizontalAdvance(TickText(value, TickStep(ticks))));
    return widest;
}

// Line width that looks like one screen pixel on a device of any resolution.
int HairlineWidth(const QPaintDevice* device)
{
    // With no device 96 dpi is assumed. At 300 dpi lround(3.125) gives 3-pixel lines, and below
    // 144 dpi the width stays 1.
    const int dpi = device ? device->logicalDpiY() : 96;
    return std::max(1, static_cast<int>(std::lround(dpi / 96.0)));
}
}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking lets MouseMoved fire without a button held. The opaque flag holds because
    // Paint fills the whole rectangle white.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

TChart::~TChart() = default;

TChartSeries& TChart::AddSeries(const QString& title, QRgb colour)
{
    // The entry's cache starts at revision 0, while a series reports a revision above zero, so the
    // first paint always reduces it. The heap allocation keeps the returned reference valid when
    // series_ grows.
    TSeriesEntry entry;
    entry.series = std::make_unique<TChartSeries>(title, colour);
    series_.push_back(std::move(entry));
    return *series_.back().series;
}

void TChart::SetTitle(QString title)
{
    title_ = std::move(title);
    update();
}

void TChart::SetTitleVisible(bool visible)
{
    titleVisible_ = visible;
    update();
}

void TChart::SetTitleFont(const QFont& font)
{
    titleFont_ = font;
    update();
}

void TChart::SetTightMargins(bool tight)
{
    tightMargins_ = tight;
    update();
}

void TChart::ZoomTo(double xMinimum, double xMaximum, double yMinimum, double yMaximum)
{
    // The negated comparisons also reject NaN limits. An empty or reversed rectangle leaves the
    // view unchanged and emits nothing.
    if (!(xMaximum > xMinimum) || !(yMaximum > yMinimum)) return;
    zoomed_ = true;
    zoomX0_ = xMinimum;
    zoomX1_ = xMaximum;
    zoomY0_ = yMinimum;
    zoomY1_ = yMaximum;
    update();
    // Emitted on every accepted call, also when the chart was already zoomed.
    emit ZoomChanged(true);
}

void TChart::UndoZoom()
{
    // When not zoomed, nothing is repainted or signalled. The stored zoom limits stay but are no
    // longer read.
    if (!zoomed_) return;
    zoomed_ = false;
    update();
    emit ZoomChanged(false);
}

struct TChart::TTextMetrics {
    QFont titleFont, leftLabelFont, leftTitleFont, bottomLabelFont, bottomTitleFont;
    QFontMetrics chart, title, leftLabel, leftTitle, bottomLabel, bottomTitle;
    int tick;  // length of a tick mark
};

TChart::TTextMetrics TChart::MetricsOn(const QPaintDevice* device) const
{
    // The default title font is the widget font in bold, and a font given to SetTitleFont replaces
    // it entirely.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont = titleFont_.value_or(titleFont);
    const QFont leftLabel = left_.LabelFont().value_or(font());
    const QFont leftTitle = left_.TitleFont().value_or(font());
    const QFont bottomLabel = bottom_.LabelFont().value_or(font());
    const QFont bottomTitle = bottom_.TitleFont().value_or(font());
    // Built once because the tick length comes from its height: a 16-pixel line gives 4-pixel
    // ticks, and never fewer than 2.
    const QFontMetrics bottomLabelMetrics(bottomLabel, device);
    return {titleFont,
            leftLabel,
            leftTitle,
            bottomLabel,
            bottomTitle,
            QFontMetrics(font(), device),
            QFontMetrics(titleFont, device),
            QFontMetrics(leftLabel, device),
            QFontMetrics(leftTitle, device),
            bottomLabelMetrics,
            QFontMetrics(bottomTitle, device),
            std::max(2, bottomLabelMetrics.height() / 4)};
}

QRect TChart::PlotRectIn(const QRect& target, const TTextMetrics& m) const
{
    const bool title = titleVisible_ && !title_.isEmpty();
    const bool bottomTitle = !bottom_.Title().isEmpty();
    // Vertical room is settled first, because the y tick count, and so the widest y text, depends
    // on the plot height.
    int top = target.top();
    int bottom = target.bottom();
    if (tightMargins_) {
        // A title takes one title line. Without one, half a y label line keeps the topmost tick
        // text uncut, or nothing is kept when the left axis is hidden.
        top += title ? m.title.height() : (left_.Visible() ? m.leftLabel.height() / 2 : 0);
        bottom -= m.tick + m.bottomLabel.height() + (bottomTitle ? m.bottomTitle.height() : 0);
    } else {
        // Loose margins take two title lines, or one y label line when there is no title.
        top += title ? 2 * m.title.height() : m.leftLabel.height();
        bottom -= 2 * m.bottomLabel.height() + (bottomTitle ? m.bottomTitle.height() : 0);
    }
    // However small the target, the plot keeps a height of at least two pixels.
    bottom = std::max(top + 1, bottom);

    // The margins hold the tick texts of the view: a zoomed view needs decimals that the limits do not.
    int leftEdge = target.left();
    if (left_.Visible()) {
        // The widest of the limits' texts and the view's tick texts, so the margin fits both
        // unzoomed and zoomed labels.
        const int labelWidth =
            std::max({m.leftLabel.horizontalAdvance(TickText(left_.Maximum(), 1.0)),
                      m.leftLabel.horizontalAdvance(TickText(left_.Minimum(), 1.0)),
                      WidestTickText(YTicks(ViewYMinimum(), ViewYMaximum(), bottom - top + 1, m.leftLabel, m.chart), m.leftLabel)});
        // Beside the texts comes a tick length (tight) or a label line of air, plus one title line
        // when the axis has a title.
        leftEdge += labelWidth + (tightMargins_ ? m.tick : m.leftLabel.height()) +
                    (left_.Title().isEmpty() ? 0 : m.leftTitle.height());
    } else {
        leftEdge += m.bottomLabel.horizontalAdvance(TickText(ViewXMinimum(), 1.0)) / 2;  // the first time stays inside
    }
    // Loose margins keep two average characters of air on the right.
    const int air = tightMargins_ ? 0 : 2 * m.bottomLabel.averageCharWidth();
    const int lastText = m.bottomLabel.horizontalAdvance(TickText(bottom_.Maximum(), 1.0));
    // The right edge needs the x tick texts, but their count needs the width. A first guess from
    // the last limit's text gives the ticks, then the wider of that text and the widest tick text
    // sets the edge, with half of it overhanging the plot.
    const int roughRight = target.right() - air - lastText / 2;
    const auto xTicks = XTicks(ViewXMinimum(), ViewXMaximum(), std::max(1, roughRight - leftEdge + 1), m.bottomLabel);
    const int right = target.right() - air - std::max(lastText, WidestTickText(xTicks, m.bottomLabel)) / 2;
    // The corners stay at least a pixel apart horizontally, so the x map never gets a zero pixel
    // span.
    return QRect(QPoint(leftEdge, top), QPoint(std::max(leftEdge + 1, right), bottom));
}

QRect TChart::PlotRect() const { return PlotRectIn(rect(), MetricsOn(this)); }

TAxisMap TChart::XMap(const QRect& plot) const
{
    return {ViewXMinimum(), ViewXMaximum(), double(plot.left()), double(plot.right())};
}

TAxisMap TChart::YMap(const QRect& plot) const
{
    // Y runs from the plot's bottom to its top, so larger values land higher on screen.
    return {ViewYMinimum(), ViewYMaximum(), double(plot.bottom()), double(plot.top())};
}

// Each conversion lays the widget out again from its own fonts and rect(), so it matches what
// paintEvent draws on this widget.
double TChart::XValueAt(double pixelX) const { return XMap(PlotRect()).ToValue(pixelX); }
double TChart::YValueAt(double pixelY) const { return YMap(PlotRect()).ToValue(pixelY); }
double TChart::XPixelOf(double x) const { return XMap(PlotRect()).ToPixel(x); }
double TChart::YPixelOf(double y) const { return YMap(PlotRect()).ToPixel(y); }

const std::vector<TInkLines>& TChart::Reduced(TSeriesEntry& entry, const QRect& plot)
{
    // The cache is reused only when the revision, the plot rectangle and all four view limits
    // equal what it was built for. Any difference reduces the series again.
    const double view[4] = {ViewXMinimum(), ViewXMaximum(), ViewYMinimum(), ViewYMaximum()};
    const std::uint64_t revision = entry.series->Revision();
    if (entry.revision != revision || entry.plot != plot || !std::equal(view, view + 4, entry.view)) {
        entry.inks = DecimateSeries(*entry.series, XMap(plot), YMap(plot), plot.left(), plot.right());
        entry.revision = revision;
        entry.plot = plot;
        std::copy(view, view + 4, entry.view);
    }
    return entry.inks;
}

void TChart::PaintAxes(QPainter& painter, const QRect& plot, const TTextMetrics& m, int lineWidth)
{
    const int tick = m.tick;
    const TAxisMap xMap = XMap(plot), yMap = YMap(plot);

    QPen gridPen(kGridColour, lineWidth, Qt::DotLine);
    QPen framePen(kBandColour, lineWidth);

    // Ticks are taken again over the final plot width, which may differ from the rough width
    // PlotRectIn measured with.
    const auto xTicks = XTicks(ViewXMinimum(), ViewXMaximum(), plot.width(), m.bottomLabel);
    const double xStep = TickStep(xTicks);
    const int xLine = m.bottomLabel.height();
    painter.setFont(m.bottomLabelFont);
    for (double value : xTicks) {
        const int px = static_cast<int>(std::lround(xMap.ToPixel(value)));
        if (bottom_.GridVisible()) {
            painter.setPen(gridPen);
            painter.drawLine(px, plot.top(), px, plot.bottom());
        }
        painter.setPen(framePen);
        painter.drawLine(px, plot.bottom(), px, plot.bottom() + tick);
        const QString text = TickText(value, xStep);
        const int width = m.bottomLabel.horizontalAdvance(text);
        // The box is twice the text's width and starts one width left of the tick, so the centred
        // text sits exactly under it.
        painter.drawText(QRect(px - width, plot.bottom() + tick, 2 * width, xLine), Qt::AlignCenter, text);
    }
    if (left_.Visible()) {
        const auto yTicks = YTicks(ViewYMinimum(), ViewYMaximum(), plot.height(), m.leftLabel, m.chart);
        const double yStep = TickStep(yTicks);
        const int yLine = m.leftLabel.height();
        painter.setFont(m.leftLabelFont);
        for (double value : yTicks) {
            const int py = static_cast<int>(std::lround(yMap.ToPixel(value)));
            if (left_.GridVisible()) {
                painter.setPen(gridPen);
                painter.drawLine(plot.left(), py, plot.right(), py);
            }
            painter.setPen(framePen);
            painter.drawLine(plot.left() - tick, py, plot.left(), py);
            const QString text = TickText(value, yStep);
            // A box twenty lines wide that ends at the tick, two lines tall around its y, holds
            // the right-aligned text without measuring it.
            painter.drawText(QRect(plot.left() - tick - 20 * yLine, py - yLine, 20 * yLine - tick, 2 * yLine),
                             Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

    painter.setPen(framePen);
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn after the grid so the dotted lines do not cover it.
    painter.drawRect(plot);

    if (!bottom_.Title().isEmpty()) {
        painter.setFont(m.bottomTitleFont);
        const int line = m.bottomTitle.height();
        // The bottom title sits below the tick texts, and loose margins give it a two-line box.
        const int top = plot.bottom() + tick + xLine;
        const QRect box = tightMargins_ ? QRect(plot.left(), top, plot.width(), line)
                                        : QRect(plot.left(), top, plot.width(), 2 * line);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, bottom_.Title());
    }
    if (left_.Visible() && !left_.Title().isEmpty()) {
        painter.setFont(m.leftTitleFont);
        const int line = m.leftTitle.height();
        painter.save();
        // The left title turns a quarter turn anticlockwise about a point three title lines left
        // of the tick marks, level with the plot's centre.
        painter.translate(plot.left() - tick - 3 * line, plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRect(-plot.height() / 2, -line, plot.height(), 2 * line), Qt::AlignCenter, left_.Title());
        painter.restore();
    }
}

void TChart::Paint(QPainter& painter, const QRect& target)
{
    // Saved and restored so the caller's painter, such as a printer's, keeps its own settings.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const TTextMetrics metrics = MetricsOn(painter.device());
    const QRect plot = PlotRectIn(target, metrics);
    const int lineWidth = HairlineWidth(painter.device());

    painter.fillRect(target, Qt::white);
    if (titleVisible_ && !title_.isEmpty()) {
        painter.setFont(metrics.titleFont);
        painter.setPen(Qt::black);
        const int line = metrics.title.height();
        painter.drawText(QRect(target.left(), target.top(), target.width(), tightMargins_ ? line : 2 * line),
                         Qt::AlignCenter, title_);
    }
    PaintAxes(painter, plot, metrics, lineWidth);

    // Clipping one pixel inside the frame keeps curves off the frame line, and IntersectClip keeps
    // any clip the caller set.
    painter.setClipRect(plot.adjusted(1, 1, -1, -1), Qt::IntersectClip);
    QPen pen;
    // Flat caps keep thick vertical min/max lines from reaching past their end points.
    pen.setCapStyle(Qt::FlatCap);
    for (auto& entry : series_) {
        if (!entry.series->Visible()) continue;
        // Scaled by the hairline width, so a series stays as thick on a printer as on screen.
        pen.setWidth(lineWidth * entry.series->PenWidth());
        // Each ink run sets the pen colour once for all its lines.
        for (const auto& ink : Reduced(entry, plot)) {
            pen.setColor(QColor::fromRgb(ink.colour));
            painter.setPen(pen);
            painter.drawLines(ink.lines.data(), static_cast<int>(ink.lines.size()));
        }
    }
    painter.restore();
}

void TChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, rect());
    // Only a drag down and to the right, the direction a release turns into a zoom, is outlined
    // over the painted chart.
    if (dragging_ && dragEnd_ != dragStart_ && dragEnd_.x() > dragStart_.x() && dragEnd_.y() > dragStart_.y()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(dragStart_, dragEnd_).normalized());
    }
}

void TChart::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        // Any left press starts a drag. Start and end begin equal, so no outline shows until the
        // mouse moves.
        dragStart_ = dragEnd_ = position;
    }
    emit MousePressed(event->button(), position);
}

void TChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (dragging_) {
        dragEnd_ = position;
        // Each move while dragging repaints the whole chart to redraw the outline.
        update();
    }
    emit MouseMoved(position);
}

void TChart::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        dragEnd_ = position;
        const QPoint delta = dragEnd_ - dragStart_;
        // Both sides at least 4 pixels down and right zoom in. For example, 100,50 to 300,200 sets
        // x from the value at 100 to that at 300, and y from the value at 200 (lower on screen, so
        // smaller) to that at 50.
        if (delta.x() >= kMinZoomPixels && delta.y() >= kMinZoomPixels) {
            const QRect plot = PlotRect();
            const TAxisMap x = XMap(plot), y = YMap(plot);
            ZoomTo(x.ToValue(dragStart_.x()), x.ToValue(dragEnd_.x()), y.ToValue(dragEnd_.y()),
                   y.ToValue(dragStart_.y()));
        } else if (delta.x() <= -kMinZoomPixels || delta.y() <= -kMinZoomPixels) {
            UndoZoom();
        }
        update();
        // Follows every left release that ended a drag, zoom or not, before MouseReleased.
        emit Clicked(position);
    }
    emit MouseReleased(event->button(), position);
}
