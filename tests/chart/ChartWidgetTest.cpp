/*
 * Tests a chart widget from outside: how values map to plot pixels and back, how axis limits
 * behave, how mouse drags zoom and unzoom and which signals a click sends, and what `Paint` draws
 * into images of chosen size and resolution. Each test gets a new fixture chart of 700 by 400
 * pixels, with a bottom axis of 0 to 1000 and a left axis of 0 to 24. Painted images are checked
 * pixel by pixel at positions that the chart's own `XPixelOf` and `YPixelOf` give.
 */
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "platform/chart/TChart.h"

namespace {

// A new chart per test, so zoom state, series and fonts set by one test never reach another.
class ChartWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size comes before the axis limits and before any `PlotRect` call, because the plot
        // rectangle and so every pixel mapping depend on the widget size.
        chart.resize(700, 400);
        chart.BottomAxis().SetMinMax(0, 1000);
        chart.LeftAxis().SetMinMax(0, 24);
    }
    TChart chart;
};

TEST_F(ChartWidget, MapsPlotEdgesToTheViewAndBack)
{
    const QRect plot = chart.PlotRect();
    // If margins left too narrow a plot, the edge checks below would prove little, so the test
    // stops here.
    ASSERT_GT(plot.width(), 300);
    EXPECT_DOUBLE_EQ(chart.XValueAt(plot.left()), 0.0);
    EXPECT_DOUBLE_EQ(chart.XValueAt(plot.right()), 1000.0);
    // The Y map is inverted: the bottom pixel row gives the axis minimum (0) and the top row gives
    // the maximum (24).
    EXPECT_DOUBLE_EQ(chart.YValueAt(plot.bottom()), 0.0);
    EXPECT_DOUBLE_EQ(chart.YValueAt(plot.top()), 24.0);
    // `XPixelOf` gives a fractional position (other tests round it with `lround`), so a value
    // survives the round trip to within 1e-9, not just to a pixel.
    for (double x : {0.0, 123.4, 999.0})
        EXPECT_NEAR(chart.XValueAt(chart.XPixelOf(x)), x, 1e-9);
    EXPECT_NEAR(chart.YValueAt(chart.YPixelOf(7.5)), 7.5, 1e-9);
}

TEST_F(ChartWidget, EmptyAxisRangeDoesNotDivideByZero)
{
    chart.BottomAxis().SetMinMax(5, 5);
    // With minimum equal to maximum the map still has to give a finite value at the plot centre.
    EXPECT_TRUE(std::isfinite(chart.XValueAt(chart.PlotRect().center().x())));
    chart.LeftAxis().SetMinMax(24, 0);  // swapped limits are put right
    EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 24);
}

TEST_F(ChartWidget, DragDownRightZoomsAndDragLeftUndoes)
{
    // Counts `ZoomChanged`: the zoom and the unzoom below should each emit it once, for 2 in all.
    QSignalSpy zoomSpy(&chart, &TChart::ZoomChanged);
    const QRect plot = chart.PlotRect();
    const QPoint from(plot.left() + plot.width() / 4, plot.top() + plot.height() / 4);
    const QPoint to(plot.left() + plot.width() / 2, plot.top() + plot.height() / 2);
    // Values are read before the drag, while the map still shows the full axis range; after
    // zooming the same pixels mean other values.
    const double x0 = chart.XValueAt(from.x()), x1 = chart.XValueAt(to.x());
    const double yTop = chart.YValueAt(from.y()), yBottom = chart.YValueAt(to.y());

    // A full press, move and release is needed; a press and release at one point counts as a
    // click, as the next test shows.
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    ASSERT_TRUE(chart.IsZoomed());
    EXPECT_DOUBLE_EQ(chart.ViewXMinimum(), x0);
    EXPECT_DOUBLE_EQ(chart.ViewXMaximum(), x1);
    // The lower point of the drag gives the view's Y minimum, because the Y map is inverted.
    EXPECT_DOUBLE_EQ(chart.ViewYMinimum(), yBottom);
    EXPECT_DOUBLE_EQ(chart.ViewYMaximum(), yTop);
    // The map follows the view (the plot may have made room for longer tick texts); the axes keep
    // their own limits.
    EXPECT_NEAR(chart.XValueAt(chart.PlotRect().left()), x0, 1e-9);
    EXPECT_NEAR(chart.YValueAt(chart.PlotRect().top()), yTop, 1e-9);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 1000);

    // Dragging up and to the left undoes the zoom completely, so the view's X maximum is back at
    // the axis's 1000.
    QTest::mousePress(&chart, Qt::LeftButton, {}, to);
    QTest::mouseMove(&chart, from);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, from);
    EXPECT_FALSE(chart.IsZoomed());
    EXPECT_DOUBLE_EQ(chart.ViewXMaximum(), 1000.0);
    EXPECT_EQ(zoomSpy.count(), 2);
}

TEST_F(ChartWidget, AClickNeitherZoomsNorLosesTheClickBeforeTheRelease)
{
    std::vector<std::string> events;
    QObject::connect(&chart, &TChart::MousePressed, [&](Qt::MouseButton, QPoint) { events.push_back("down"); });
    QObject::connect(&chart, &TChart::Clicked, [&](QPoint) { events.push_back("click"); });
    QObject::connect(&chart, &TChart::MouseReleased, [&](Qt::MouseButton, QPoint) { events.push_back("up"); });
    const QPoint at = chart.PlotRect().center();
    // Clicks without any movement, first with the left button and then with the right.
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
    QTest::mouseClick(&chart, Qt::RightButton, {}, at);
    EXPECT_FALSE(chart.IsZoomed());
    // A left click gives press, `Clicked`, release, so `Clicked` comes before the release; a right
    // click gives no `Clicked`.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "up", "down", "up"}));
}

TEST_F(ChartWidget, PaintsEachPointInItsOwnColourIntoAnImage)
{
    // Points added without a colour take the series colour given here, red.
    TChartSeries& series = chart.AddSeries("s", qRgb(255, 0, 0));
    series.Add(100, 6);
    series.Add(400, 6);                   // red segment
    // The segment from 400 to 700 is drawn in the colour of its end point, blue, as the check at x
    // 550 shows.
    series.Add(700, 18, qRgb(0, 0, 255));  // blue segment, ends at a blue point
    series.Add(1000, 18, qRgb(0, 0, 255));
    // The image has the widget's size, so the widget's value-to-pixel map also finds pixels in the
    // image.
    QImage image(chart.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    chart.Paint(painter, image.rect());
    painter.end();

    const auto at = [&](double x, double y) {
        return image.pixel(int(std::lround(chart.XPixelOf(x))), int(std::lround(chart.YPixelOf(y))));
    };
    EXPECT_EQ(at(250, 6), qRgb(255, 0, 0));
    EXPECT_EQ(at(850, 18), qRgb(0, 0, 255));
    // At x = 550 the line from (400, 6) to (700, 18) is halfway, at y = 6 + 12 / 2 = 12; three
    // rows are checked to allow one pixel of rounding.
    const int midX = int(std::lround(chart.XPixelOf(550))), midY = int(std::lround(chart.YPixelOf(12)));
    EXPECT_TRUE(image.pixel(midX, midY - 1) == qRgb(0, 0, 255) || image.pixel(midX, midY) == qRgb(0, 0, 255) ||
                image.pixel(midX, midY + 1) == qRgb(0, 0, 255));
    // The image starts uninitialised, so white here shows that `Paint` fills the background and
    // draws nothing left of the first point.
    EXPECT_EQ(at(50, 6), qRgb(255, 255, 255));  // nothing before the first point

    // A hidden series leaves no trace: where the red line was, the pixel is background white.
    series.SetVisible(false);
    QImage hidden(chart.size(), QImage::Format_RGB32);
    QPainter again(&hidden);
    chart.Paint(again, hidden.rect());
    again.end();
    EXPECT_EQ(hidden.pixel(int(std::lround(chart.XPixelOf(250))), int(std::lround(chart.YPixelOf(6)))),
              qRgb(255, 255, 255));
}

TEST_F(ChartWidget, LinesKeepTheirPhysicalWidthOnAPrinterResolution)
{
    TChartSeries& series = chart.AddSeries("s", qRgb(255, 0, 0));
    series.Add(0, 12.3);
    series.Add(1000, 12.3);
    struct Case {
        int penWidth, dotsPerInch, run;  // the pen width in screen pixels, the red run in dots
    };
    // The red run is the pen width times dots per inch / 96: 1 x 576 / 96 = 6 and 2 x 576 / 96 =
    // 12.
    for (const Case& c : {Case{1, 96, 1}, Case{1, 576, 6}, Case{2, 96, 2}, Case{2, 576, 12}}) {
        series.SetPenWidth(c.penWidth);
        QImage image(1400, 800, QImage::Format_RGB32);
        // QImage stores its resolution in dots per metre, so dots per inch are divided by 0.0254
        // (576 becomes about 22677).
        image.setDotsPerMeterX(static_cast<int>(c.dotsPerInch / 0.0254));
        image.setDotsPerMeterY(static_cast<int>(c.dotsPerInch / 0.0254));
        QPainter painter(&image);
        chart.Paint(painter, image.rect());
        painter.end();
        int red = 0;
        // Counts only exact red in the middle column, so antialiased edge pixels are not counted
        // in the run.
        for (int y = 0; y < image.height(); ++y) red += image.pixel(image.width() / 2, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, c.run) << c.penWidth << " at " << c.dotsPerInch;
    }
}

TEST_F(ChartWidget, PrintedChartLeavesRoomOnlyForWhatItShows)
{
    chart.SetTitle(QStringLiteral("波形图"));
    chart.BottomAxis().SetTitle(QStringLiteral("时间(单位ms)"));
    const QRect roomy = chart.PlotRect();
    // Tight margins must give the plot more room at the top, the bottom and the right than the
    // default layout with the same texts.
    chart.SetTightMargins(true);
    const QRect tight = chart.PlotRect();
    EXPECT_LT(tight.top(), roomy.top());
    EXPECT_GT(tight.bottom(), roomy.bottom());
    EXPECT_GT(tight.right(), roomy.right());

    // Small texts take less room; a hidden title and a hidden left axis take none.
    QFont small = chart.font();
    small.setPointSizeF(4.0);
    chart.SetTitleFont(small);
    chart.BottomAxis().SetLabelFont(small);
    chart.BottomAxis().SetTitleFont(small);
    // Smaller title and bottom-axis fonts free more space above and below the plot.
    EXPECT_LT(chart.PlotRect().top(), tight.top());
    EXPECT_GT(chart.PlotRect().bottom(), tight.bottom());
    chart.SetTitleVisible(false);
    chart.LeftAxis().SetVisible(false);
    const QRect bare = chart.PlotRect();
    EXPECT_EQ(bare.top(), 0);
    // With the left axis hidden, the left margin may be no wider than one "0" in the small font.
    EXPECT_LE(bare.left(), QFontMetrics(small).horizontalAdvance(QStringLiteral("0")));

    // Nothing of the hidden axis is painted left of the plot, above the time axis's texts.
    QImage image(chart.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    chart.Paint(painter, image.rect());
    painter.end();
    int ink = 0;
    // Scans everything left of the plot and above its bottom row; any non-white pixel there would
    // come from the hidden axis.
    for (int y = 0; y < bare.bottom(); ++y)
        for (int x = 0; x < bare.left(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(ink, 0);
}

TEST_F(ChartWidget, TickTextsOfAZoomedViewStayInsideTheChart)
{
    // Zoomed views need decimals that the axis limits themselves do not.
    chart.BottomAxis().SetMinMax(0, 12000);
    struct View {
        double x0, x1, y0, y1;
    };
    // The cases are the full range, two narrow views whose tick texts carry decimals, and a view
    // at the far right end of the X axis.
    for (const View& v : {View{0, 12000, 0, 24}, View{2990.3, 3020.7, 10.3, 23.9}, View{2990.31, 2990.97, 20.13, 20.61},
                          View{11990.3, 11999.9, 0.1, 0.9}}) {
        chart.ZoomTo(v.x0, v.x1, v.y0, v.y1);
        QImage image(chart.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        chart.Paint(painter, image.rect());
        painter.end();
        int inkAtEdges = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x : {0, 1, image.width() - 2, image.width() - 1}) inkAtEdges += image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(inkAtEdges, 0) << v.x0 << ".." << v.x1 << " x " << v.y0 << ".." << v.y1;
    }
}

}  // namespace
