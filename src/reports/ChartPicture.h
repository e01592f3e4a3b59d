#pragma once
// The chart picture of the Word and Excel exports: the curve-button bar and the chart side by side,
// drawn by the widgets themselves (nothing of another window can get into it).

#include <QImage>

#include <string>

class TChartPanel;
class TFrmMain;

// A picture of the chart's size showing the button bar and the chart as they stand on screen,
// squeezed across by the chart panel's width over that width plus the bar's.
QImage ChartBitmap(TChartPanel& panel);

// TFrmMain.SaveChartBitmap: the picture as a BMP file, "t.bmp" in the program's folder. Gives the
// file's bytes, which the exports put into their documents whether or not t.bmp could be written.
std::string SaveChartBitmap(const TFrmMain& form);
