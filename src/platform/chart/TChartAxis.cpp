/*
 * Keeps axis limits in order, maps values to pixels linearly, and picks ticks. AxisTicks turns a
 * minimum pixel spacing into a 1-2-5 step and lists its multiples inside the range. TickText then
 * formats each tick with the decimals that step needs.
 */
#include "TChartAxis.h"

#include <algorithm>
#include <cmath>

void TChartAxis::SetMinMax(double minimum, double maximum)
{
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
}

double TAxisMap::Scale() const
{
    const double range = maximum - minimum;
    return (last - first) / (range > 0.0 ? range : 1.0);
}

double TAxisMap::ToValue(double pixel) const
{
    const double scale = Scale();
    return scale != 0.0 ? minimum + (pixel - first) / scale : minimum;
}

namespace {
// The smallest of 1, 2, 5 x 10^n that is at least raw.
double NiceStep(double raw)
{
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * decade >= raw * (1.0 - 1e-9)) return factor * decade;
    return 10.0 * decade;
}
}  // namespace

std::vector<double> AxisTicks(double minimum, double maximum, double pixels, double minSpacing)
{
    std::vector<double> ticks;
    const double range = maximum - minimum;
    if (!(range > 0.0) || !(pixels > 0.0) || !(minSpacing > 0.0) || !std::isfinite(range)) return ticks;
    const double step = NiceStep(range * minSpacing / pixels);
    // The small tolerance keeps a minimum that is a multiple of the step, give or take rounding,
    // as the first tick.
    const double firstTick = std::ceil(minimum / step - 1e-9);
    for (double n = firstTick;; n += 1.0) {
        const double value = n * step;
        if (value > maximum + step * 1e-9) break;
        ticks.push_back(std::abs(value) < step * 1e-9 ? 0.0 : value);
    }
    return ticks;
}

QString TickText(double value, double step)
{
    int decimals = 0;
    // A step of 0.25 needs two decimals: 0.25 and 2.5 are not whole, but 25 is. At most six are
    // tried.
    while (decimals < 6 && std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return QString::number(value, 'f', decimals);
}
