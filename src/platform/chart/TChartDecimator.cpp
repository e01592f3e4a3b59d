#include "TChartDecimator.h"

#include <algorithm>

#include "TChartSeries.h"

namespace {
// Far enough outside any paint device to be clipped, near enough for QPainter's integer arithmetic.
constexpr double kPixelLimit = 1.0e6;

int ToPixel(double value)
{
    const double clamped = std::clamp(value, -kPixelLimit, kPixelLimit);  // also catches infinities
    if (clamped != clamped) return static_cast<int>(kPixelLimit);        // NaN: out of sight
    // Shifted to positive so truncation rounds to nearest without a library call per point.
    return static_cast<int>(clamped + kPixelLimit + 0.5) - static_cast<int>(kPixelLimit);
}

// The points of one pixel column (or of everything beyond one side of the view) in one colour.
struct TBucket {
    int column;
    int firstX, firstY, lastX, lastY, minY, maxY;
};

class TLineSink {
public:
    explicit TLineSink(std::vector<TInkLines>& inks) : inks_(inks) {}

    void Add(QRgb colour, QLine line)
    {
        if (inks_.empty() || inks_.back().colour != colour) inks_.push_back({colour, {}});
        auto& lines = inks_.back().lines;
        // A horizontal line that goes on where the previous one ended extends it.
        if (!lines.empty() && line.y1() == line.y2()) {
            QLine& previous = lines.back();
            if (previous.y1() == previous.y2() && previous.y2() == line.y1() && previous.x2() == line.x1()) {
                previous.setP2(line.p2());
                return;
            }
        }
        lines.push_back(line);
    }

private:
    std::vector<TInkLines>& inks_;
};
}  // namespace

std::vector<TInkLines> DecimateSeries(const TChartSeries& series, const TAxisMap& x, const TAxisMap& y,
                                      int columnFirst, int columnLast)
{
    std::vector<TInkLines> inks;
    const std::size_t count = series.Count();
    if (count == 0) return inks;
    TLineSink sink(inks);

    const double* xs = series.Xs().data();
    const double* ys = series.Ys().data();
    const auto& runs = series.ColourRuns();
    const double xScale = x.Scale(), yScale = y.Scale();

    bool havePrevious = false;
    TBucket previous{};
    TBucket bucket{};
    QRgb colour = 0;
    bool open = false;

    auto flush = [&] {
        if (havePrevious) sink.Add(colour, QLine(previous.lastX, previous.lastY, bucket.firstX, bucket.firstY));
        const bool visible = bucket.column >= columnFirst && bucket.column <= columnLast;
        if (visible && bucket.minY != bucket.maxY)
            sink.Add(colour, QLine(bucket.column, bucket.minY, bucket.column, bucket.maxY));
        previous = bucket;
        havePrevious = true;
    };

    std::size_t run = 0;
    for (std::size_t i = 0; i < count; ++i) {
        QRgb pointColour = colour;
        bool colourChanged = false;
        if (run < runs.size() && runs[run].first == i) {
            pointColour = runs[run].colour;
            colourChanged = !open || pointColour != colour;
            ++run;
        }
        const int px = ToPixel(x.first + (xs[i] - x.minimum) * xScale);
        const int py = ToPixel(y.first + (ys[i] - y.minimum) * yScale);
        const int column = std::clamp(px, columnFirst - 1, columnLast + 1);
        if (open && column == bucket.column && !colourChanged) {
            bucket.lastX = px;
            bucket.lastY = py;
            bucket.minY = std::min(bucket.minY, py);
            bucket.maxY = std::max(bucket.maxY, py);
            continue;
        }
        if (open) flush();
        colour = pointColour;
        bucket = {column, px, py, px, py, py, py};
        open = true;
    }
    if (open) flush();
    return inks;
}
