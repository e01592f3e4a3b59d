#include "TChartDecimator.h"

#include <algorithm>
#include <limits>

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
    std::size_t first, last;  // point indexes
    double minY, maxY;        // in axis values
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
    const double xScale = x.Scale();
    const auto xPixel = [&](std::size_t i) { return ToPixel(x.first + (xs[i] - x.minimum) * xScale); };
    const auto yPixel = [&](double value) { return ToPixel(y.ToPixel(value)); };

    bool havePrevious = false;
    int previousX = 0, previousY = 0;
    TBucket bucket{};
    QRgb colour = 0;
    bool open = false;
    // Axis values that surely round into the open bucket's column; NaN when no such shortcut holds.
    double low = std::numeric_limits<double>::quiet_NaN(), high = low;

    auto flush = [&] {
        const int firstX = xPixel(bucket.first), firstY = yPixel(ys[bucket.first]);
        if (havePrevious) sink.Add(colour, QLine(previousX, previousY, firstX, firstY));
        const int a = yPixel(bucket.minY), b = yPixel(bucket.maxY);
        const bool visible = bucket.column >= columnFirst && bucket.column <= columnLast;
        if (visible && a != b) sink.Add(colour, QLine(bucket.column, std::min(a, b), bucket.column, std::max(a, b)));
        previousX = xPixel(bucket.last);
        previousY = yPixel(ys[bucket.last]);
        havePrevious = true;
    };

    std::size_t run = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool colourChanged = false;
        QRgb pointColour = colour;
        if (run < runs.size() && runs[run].first == i) {
            pointColour = runs[run].colour;
            colourChanged = !open || pointColour != colour;
            ++run;
        }
        // Most points land in the column of the point before: two comparisons, no rounding.
        const double value = xs[i];
        const bool surelySame = !colourChanged && value >= low && value < high;
        const int column = surelySame ? bucket.column : std::clamp(xPixel(i), columnFirst - 1, columnLast + 1);
        if (!colourChanged && open && column == bucket.column) {
            bucket.last = i;
            bucket.minY = std::min(bucket.minY, ys[i]);
            bucket.maxY = std::max(bucket.maxY, ys[i]);
            continue;
        }
        if (open) flush();
        colour = pointColour;
        bucket = {column, i, i, ys[i], ys[i]};
        open = true;
        if (column >= columnFirst && column <= columnLast && xScale > 0.0) {
            // A margin well above the rounding error keeps the shortcut on the safe side of the edges.
            low = x.ToValue(column - 0.5 + 1e-6);
            high = x.ToValue(column + 0.5 - 1e-6);
        } else {
            low = high = std::numeric_limits<double>::quiet_NaN();
        }
    }
    if (open) flush();
    return inks;
}
