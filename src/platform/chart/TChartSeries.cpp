#include "TChartSeries.h"

#include <algorithm>
#include <atomic>

namespace {
// One counter for all series, so a series that is destroyed and rebuilt at the same address never
// meets a revision a cache still holds.
std::uint64_t NextRevision()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

TChartSeries::TChartSeries(QString title, QRgb seriesColour)
    : title_(std::move(title)), seriesColour_(seriesColour)
{
}

std::uint64_t TChartSeries::Revision() const
{
    if (stale_) {
        revision_ = NextRevision();
        stale_ = false;
    }
    return revision_;
}

void TChartSeries::SetVisible(bool visible)
{
    if (visible_ == visible) return;
    visible_ = visible;
    Touch();
}

void TChartSeries::Clear()
{
    xs_.clear();
    ys_.clear();
    runs_.clear();
    Touch();
}

void TChartSeries::Reserve(std::size_t count)
{
    xs_.reserve(count);
    ys_.reserve(count);
}

QRgb TChartSeries::Colour(std::size_t i) const
{
    auto after = std::upper_bound(runs_.begin(), runs_.end(), i,
                                  [](std::size_t index, const TColourRun& run) { return index < run.first; });
    return std::prev(after)->colour;
}
