#pragma once
// One line series: points in axis values, joined in the order they were added. Every point carries
// a colour; the segment that ends at a point is drawn in that point's colour. Colours are kept as runs
// because a trace rarely changes colour: a 120 000-point channel costs two doubles per point.

#include <QRgb>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class TChartSeries {
public:
    struct TColourRun {
        std::size_t first;  // index of the first point in this colour
        QRgb colour;
    };

    TChartSeries(QString title, QRgb seriesColour);

    const QString& Title() const { return title_; }
    QRgb SeriesColour() const { return seriesColour_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Line width in screen pixels (kept physical on other devices).
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }

    void Clear();
    void Reserve(std::size_t count);
    void Add(double x, double y) { Add(x, y, seriesColour_); }
    // Inline: a trace adds a point per sample.
    void Add(double x, double y, QRgb colour)
    {
        if (runs_.empty() || runs_.back().colour != colour) runs_.push_back({xs_.size(), colour});
        xs_.push_back(x);
        ys_.push_back(y);
        Touch();
    }

    std::size_t Count() const { return xs_.size(); }
    double X(std::size_t i) const { return xs_[i]; }
    double Y(std::size_t i) const { return ys_[i]; }
    QRgb Colour(std::size_t i) const;

    const std::vector<double>& Xs() const { return xs_; }
    const std::vector<double>& Ys() const { return ys_; }
    const std::vector<TColourRun>& ColourRuns() const { return runs_; }

    // Changes with every change of the points or the visibility; painters cache against it.
    std::uint64_t Revision() const;

private:
    void Touch() { stale_ = true; }

    QString title_;
    QRgb seriesColour_;
    bool visible_ = true;
    int penWidth_ = 1;
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<TColourRun> runs_;
    mutable std::uint64_t revision_ = 0;
    mutable bool stale_ = true;  // a cheap mark per added point; the revision is drawn when asked for
};
