#pragma once
// The chart page: the waveform chart MyChart; left of it the button bar PanBtnBar with the curve
// buttons of the twelve breaks (A1..C4, one group per phase, on the panel PanEntry), the travel/speed
// pair, the voltage/current pair and the figures beside the curves; right of it the cursor read-out.
// DrawChart() redraws everything from the shared state; the buttons redraw their own parts. The main
// window embeds one of these and keeps its per-break tables pointing at gChanSB and gChanSeries.

#include <QWidget>

#include <array>
#include <vector>

#include "core/TTestParam.h"
#include "platform/chart/TChart.h"
#include "ui/UChartTraces.h"

class QFrame;
class QLabel;
class QToolButton;
class TChartCursors;
class TCursorReadOut;

class TChartPanel : public QWidget {
    Q_OBJECT
public:
    explicit TChartPanel(QWidget* parent = nullptr);
    ~TChartPanel() override;

    // Controls, by the names the rest of the program knows them by. Owned by the panel.
    TChart* MyChart = nullptr;
    QWidget* PanBtnBar = nullptr;
    std::array<QToolButton*, kBreakCount + 1> gChanSB{};      // [1..12] = SBA1 .. SBC4; [0] unused
    std::array<TChartSeries*, kBreakCount + 1> gChanSeries{};  // [1..12] = SeriesA1 .. SeriesC4
    QToolButton* SBDistance = nullptr;  // "行程", down at start
    QToolButton* sBSpeed = nullptr;     // "速度"
    QToolButton* sbV = nullptr;         // "电压"
    QToolButton* sBI = nullptr;         // "电流", down at start
    QLabel* lblMaxDg = nullptr;
    QLabel* lblMaxDg1 = nullptr;
    QLabel* lblMaxXQ = nullptr;
    QLabel* lbldg = nullptr;    // heading of the travel/speed pair
    QLabel* lblxq = nullptr;    // heading of the coil pair
    QFrame* PanEntry = nullptr;  // behind the twelve break buttons
    TChartSeries* SeriesDistance = nullptr;
    TChartSeries* SeriesSpeed = nullptr;
    TChartSeries* SeriesV = nullptr;
    TChartSeries* SeriesI = nullptr;
    TChartSeries* point1 = nullptr;  // the X markers of the average-speed interval
    TChartSeries* Point2 = nullptr;
    TChartSeries* Point3 = nullptr;
    TChartSeries* Point4 = nullptr;
    TChartSeries* SeriesY1 = nullptr;  // the two measuring cursor lines, drawn above every curve
    TChartSeries* SeriesY2 = nullptr;
    TCursorReadOut* ReadOut = nullptr;  // beside the chart, right
    TChartCursors* Cursors = nullptr;

    // Full redraw from the sample buffers and gTestParam, after every computation.
    void DrawChart();
    // Single parts; each empties its series and draws only when its button is down.
    void DrawTravelCurve();
    void DrawSpeedCurve();
    void DrawVoltageCurve();
    void DrawCurrentCurve();
    void DrawBreakChannel(int Ch, bool Expanded);
    void DrawResistorChannel(int Ch, bool Expanded);
    void DrawAnalogChannel(int Ch, bool Expanded);

    // What the buttons run when clicked (after their group has let go of the others); callable
    // directly with the button as Sender.
    void SBA1Click(QToolButton* Sender);
    void SBDistanceClick(QToolButton* Sender);
    void sbVClick(QToolButton* Sender);

    // Empties every series (the cursor lines included) and the three figures: no test on the chart.
    void ClearChart();

    // Grid lines of both axes (the window's grid action).
    bool GridVisible() const;
    void SetGridVisible(bool visible);

    // The chart the traces draw on, for the routines of UChartTraces.
    TTraceFrame Frame() const;
    const TCurveLabels& Labels() const { return labels_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(QWidget* parent, const QString& caption, std::vector<QToolButton*>& group);
    void PairClick(QToolButton* Sender, QToolButton* first, QToolButton* second);
    void ShowLabels();
    void ArrangeButtons();
    void Redrawn();

    TCurveLabels labels_;
    int barWidth_ = 0;
    std::vector<std::vector<QToolButton*>> groups_;
};
