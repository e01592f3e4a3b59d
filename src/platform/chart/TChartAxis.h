#pragma once
// An axis with fixed limits (the program sets them; nothing is scaled automatically), a title and a
// grid switch, and the linear map between its values and a span of pixels.

#include <QFont>
#include <QString>

#include <optional>
#include <vector>

class TChartAxis {
public:
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    // Limits given the wrong way round are swapped, so the map never turns over.
    void SetMinMax(double minimum, double maximum);

    const QString& Title() const { return title_; }
    void SetTitle(QString title) { title_ = std::move(title); }

    bool GridVisible() const { return gridVisible_; }
    void SetGridVisible(bool visible) { gridVisible_ = visible; }

    // A hidden axis draws no line, ticks, texts or title and takes no room beside the plot.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Fonts of the tick texts and of the title; unset, the chart's own font.
    const std::optional<QFont>& LabelFont() const { return labelFont_; }
    void SetLabelFont(const QFont& font) { labelFont_ = font; }
    const std::optional<QFont>& TitleFont() const { return titleFont_; }
    void SetTitleFont(const QFont& font) { titleFont_ = font; }

private:
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    QString title_;
    bool gridVisible_ = true;
    bool visible_ = true;
    std::optional<QFont> labelFont_;
    std::optional<QFont> titleFont_;
};

// Values minimum..maximum onto pixels first..last (last may lie below first, as on a vertical axis).
// An empty value range maps as if it were one unit wide instead of dividing by zero.
struct TAxisMap {
    double minimum = 0.0;
    double maximum = 1.0;
    double first = 0.0;
    double last = 1.0;

    double Scale() const;
    double ToPixel(double value) const { return first + (value - minimum) * Scale(); }
    double ToValue(double pixel) const;
};

// Round values between minimum and maximum, at least minSpacing pixels apart over a span of pixels.
std::vector<double> AxisTicks(double minimum, double maximum, double pixels, double minSpacing);

// The tick text: as few decimals as the step needs.
QString TickText(double value, double step);
