#pragma once
// The chart widget: line series on a bottom axis and a left axis with fixed limits, grids, zoom by
// dragging a rectangle down and to the right (a drag to the left undoes it), and the map from a mouse
// position to axis values. Paint() draws the whole chart into any QPainter (widget, printer, image),
// so the report and the picture exports draw the very chart the operator sees.
//
// Each series is reduced to per-pixel-column min/max lines and the result is kept until the series,
// the view or the plot size changes: a repaint after moving a cursor line (itself a two-point series)
// only reduces that one series again.

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "TChartAxis.h"
#include "TChartDecimator.h"
#include "TChartSeries.h"

class TChart : public QWidget {
    Q_OBJECT
public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // Series are drawn in the order they were added and live as long as the chart.
    TChartSeries& AddSeries(const QString& title, QRgb colour);
    std::size_t SeriesCount() const { return series_.size(); }
    TChartSeries& Series(std::size_t i) { return *series_[i].series; }

    TChartAxis& BottomAxis() { return bottom_; }
    TChartAxis& LeftAxis() { return left_; }
    const TChartAxis& BottomAxis() const { return bottom_; }
    const TChartAxis& LeftAxis() const { return left_; }

    const QString& Title() const { return title_; }
    void SetTitle(QString title);
    // A hidden title keeps its text but takes no room; unset, the title is the chart's font in bold.
    bool TitleVisible() const { return titleVisible_; }
    void SetTitleVisible(bool visible);
    void SetTitleFont(const QFont& font);

    // Tight margins leave around the plot only the room its texts need (a chart printed in a report,
    // whose curves must line up with captions beside it); otherwise there is air for the mouse.
    bool TightMargins() const { return tightMargins_; }
    void SetTightMargins(bool tight);

    // The view: the axes' limits, or the zoomed rectangle inside them.
    bool IsZoomed() const { return zoomed_; }
    void ZoomTo(double xMinimum, double xMaximum, double yMinimum, double yMaximum);
    void UndoZoom();
    double ViewXMinimum() const { return zoomed_ ? zoomX0_ : bottom_.Minimum(); }
    double ViewXMaximum() const { return zoomed_ ? zoomX1_ : bottom_.Maximum(); }
    double ViewYMinimum() const { return zoomed_ ? zoomY0_ : left_.Minimum(); }
    double ViewYMaximum() const { return zoomed_ ? zoomY1_ : left_.Maximum(); }

    // Where the curves go inside this widget, and a widget position as axis values of the view.
    QRect PlotRect() const;
    double XValueAt(double pixelX) const;
    double YValueAt(double pixelY) const;
    double XPixelOf(double x) const;
    double YPixelOf(double y) const;

    // The whole chart (title, axes, grids, series) into target on any painter.
    void Paint(QPainter& painter, const QRect& target);

signals:
    void MouseMoved(QPoint position);
    void MousePressed(Qt::MouseButton button, QPoint position);
    // A left press and release on the chart, reported before the release itself, drag or not.
    void Clicked(QPoint position);
    void MouseReleased(Qt::MouseButton button, QPoint position);
    void ZoomChanged(bool zoomed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TSeriesEntry {
        std::unique_ptr<TChartSeries> series;
        // Lines of the last reduction and what they were reduced for.
        std::uint64_t revision = 0;
        QRect plot;
        double view[4] = {};
        std::vector<TInkLines> inks;
    };

    struct TTextMetrics;
    TTextMetrics MetricsOn(const QPaintDevice* device) const;
    QRect PlotRectIn(const QRect& target, const TTextMetrics& metrics) const;
    TAxisMap XMap(const QRect& plot) const;
    TAxisMap YMap(const QRect& plot) const;
    const std::vector<TInkLines>& Reduced(TSeriesEntry& entry, const QRect& plot);
    void PaintAxes(QPainter& painter, const QRect& plot, const TTextMetrics& metrics, int lineWidth);

    std::vector<TSeriesEntry> series_;
    TChartAxis bottom_;
    TChartAxis left_;
    QString title_;
    bool titleVisible_ = true;
    std::optional<QFont> titleFont_;
    bool tightMargins_ = false;
    bool zoomed_ = false;
    double zoomX0_ = 0, zoomX1_ = 0, zoomY0_ = 0, zoomY1_ = 0;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint dragEnd_;
};
