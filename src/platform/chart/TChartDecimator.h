#pragma once
// Turns a series into the few lines that look the same on screen: per pixel column one vertical line
// from the lowest to the highest point that falls into it, joined to the neighbouring columns. A
// 120 000-point channel on 1400 columns becomes at most a few thousand lines, and a flat stretch of a
// contact trace one line.

#include <QLine>
#include <QRgb>

#include <vector>

#include "TChartAxis.h"

class TChartSeries;

struct TInkLines {
    QRgb colour;
    std::vector<QLine> lines;
};

// Lines in pixels for the series over the columns columnFirst..columnLast of the x map. Points to
// either side of those columns still pull the line that enters the view from them.
std::vector<TInkLines> DecimateSeries(const TChartSeries& series, const TAxisMap& x, const TAxisMap& y,
                                      int columnFirst, int columnLast);
