/*
 * Paints a series onto a white 300×200 image twice, once segment by segment and once from the
 * per-colour line batches DecimateSeries returns, and requires identical pixels. Both paintings
 * share the axis maps and the Blank canvas, so any difference can only come from the reduction.
 * Further tests bound the line count for flat runs, pin the colour rule and feed non-finite
 * values.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/chart/TChartDecimator.h"
#include "platform/chart/TChartSeries.h"

namespace {

constexpr int kWidth = 300, kHeight = 200;
// Data x 0..1000 maps onto columns 0..299 and y 0..100 onto rows 199..0, so a larger value sits
// higher: y 50 lands at row 99.5.
const TAxisMap kX{0.0, 1000.0, 0.0, kWidth - 1.0};
const TAxisMap kY{0.0, 100.0, kHeight - 1.0, 0.0};

int Pixel(double v) { return static_cast<int>(std::lround(v)); }

QImage Blank()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The reference: every segment between the points as they land on pixels, nothing left out.
QImage DrawnInFull(const TChartSeries& series, const TAxisMap& x)
{
    QImage image = Blank();
    QPainter painter(&image);
    // Segment i joins point i-1 to point i in the colour of point i; with fewer than two points
    // nothing is drawn.
    for (std::size_t i = 1; i < series.Count(); ++i) {
        painter.setPen(QColor::fromRgb(series.Colour(i)));
        painter.drawLine(Pixel(x.ToPixel(series.X(i - 1))), Pixel(kY.ToPixel(series.Y(i - 1))),
                         Pixel(x.ToPixel(series.X(i))), Pixel(kY.ToPixel(series.Y(i))));
    }
    return image;
}

QImage DrawnReduced(const TChartSeries& series, const TAxisMap& x)
{
    QImage image = Blank();
    QPainter painter(&image);
    for (const auto& ink : DecimateSeries(series, x, kY, 0, kWidth - 1)) {
        painter.setPen(QColor::fromRgb(ink.colour));
        painter.drawLines(ink.lines.data(), int(ink.lines.size()));
    }
    return image;
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) different += a.pixel(x, y) != b.pixel(x, y);
    return different;
}

std::size_t LineCount(const std::vector<TInkLines>& inks)
{
    std::size_t n = 0;
    for (const auto& ink : inks) n += ink.lines.size();
    return n;
}

TChartSeries RandomWalk(int points, unsigned seed)
{
    TChartSeries series("walk", qRgb(0, 0, 255));
    // The fixed seed gives the same walk on each run; x is spaced evenly over 0..1000 and clamping
    // holds y in 0..100.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    double y = 50;
    // Colour flips every 997 points (0–996 blue, 997–1993 red). With 20000 points over 300
    // columns, about 67 fall in each column, so the flips land inside columns.
    for (int i = 0; i < points; ++i) {
        y = std::clamp(y + step(random), 0.0, 100.0);
        // A colour change now and then, so runs split columns too.
        series.Add(i * 1000.0 / points, y, (i / 997) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    return series;
}

TEST(ChartDecimator, ReducedLinesPaintTheSamePixelsAsEveryPoint)
{
    struct Case {
        const char* name;
        TAxisMap x;
    };
    // The second case puts data beyond both image edges; in the third, only x 900..1000 has data,
    // which covers about the first 30 columns.
    const Case cases[] = {
        {"whole record", kX},
        {"zoomed in, points beyond both sides", {400.0, 450.0, 0.0, kWidth - 1.0}},
        {"view beyond the data", {900.0, 1900.0, 0.0, kWidth - 1.0}},
    };
    const TChartSeries series = RandomWalk(20000, 7);
    for (const auto& c : cases) {
        const QImage full = DrawnInFull(series, c.x);
        EXPECT_EQ(DifferentPixels(full, DrawnReduced(series, c.x)), 0) << c.name;
    }
}

TEST(ChartDecimator, FlatStretchesOfAContactTraceBecomeSingleLines)
{
    TChartSeries trace("A1", qRgb(255, 204, 0));
    const int transitions[] = {30000, 30050, 30100, 70000};  // closes, bounces, recloses, opens
    bool closed = false;
    int next = 0;
    // At x = i/120 the 120000 samples fill 0..1000, and levels 95 and 90 are about 10 rows apart.
    // The four toggles leave five flat runs in one colour, which may take at most 12 lines.
    for (int i = 0; i < 120000; ++i) {
        if (next < 4 && i == transitions[next]) {
            closed = !closed;
            ++next;
        }
        trace.Add(i / 120.0, closed ? 95.0 : 90.0);
    }
    const auto inks = DecimateSeries(trace, kX, kY, 0, kWidth - 1);
    ASSERT_EQ(inks.size(), 1u);
    EXPECT_LE(LineCount(inks), 12u);
    EXPECT_EQ(DifferentPixels(DrawnInFull(trace, kX), DrawnReduced(trace, kX)), 0);
}

TEST(ChartDecimator, SegmentTakesTheColourOfThePointItEndsAt)
{
    // The first point keeps the series' own colour; both segments end at red points, so one red
    // ink holds both lines.
    TChartSeries series("s", qRgb(1, 2, 3));
    series.Add(0, 10);
    series.Add(500, 10, qRgb(200, 0, 0));
    series.Add(1000, 90, qRgb(200, 0, 0));
    EXPECT_EQ(series.Colour(0), qRgb(1, 2, 3));
    EXPECT_EQ(series.Colour(2), qRgb(200, 0, 0));
    const auto inks = DecimateSeries(series, kX, kY, 0, kWidth - 1);
    ASSERT_EQ(inks.size(), 1u);
    EXPECT_EQ(inks[0].colour, qRgb(200, 0, 0));
    EXPECT_EQ(LineCount(inks), 2u);
}

TEST(ChartDecimator, NonFiniteAndHugeValuesStayOutOfSightWithoutHarm)
{
    TChartSeries series("s", qRgb(0, 0, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // With x stepping 100 per point, all six values fall inside the view; every coordinate
    // returned must stay within 1000001, and an empty series gives no inks.
    for (double y : {10.0, nan, inf, -inf, 1e300, 20.0}) series.Add(series.Count() * 100.0, y);
    for (const auto& ink : DecimateSeries(series, kX, kY, 0, kWidth - 1))
        for (const QLine& line : ink.lines)
            for (int v : {line.x1(), line.y1(), line.x2(), line.y2()}) EXPECT_LE(std::abs(v), 1000001);
    EXPECT_TRUE(DecimateSeries(TChartSeries("empty", 0), kX, kY, 0, kWidth - 1).empty());
}

}  // namespace
