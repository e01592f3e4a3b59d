// A pointer move over the chart of a 12.0 s test: the mouse event, the read-out at the pointer, the
// following cursor line with its time and travel, and the chart page painted again.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <memory>

#include "UiFixture.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "ui/UChartPanel.h"
#include "ui/UCursorReadOut.h"
#include "ui/UMain.h"

namespace {

void BM_PointerMoveOverTwelveSecondTest(benchmark::State& state)
{
    TUiTestFolder folder;
    TMessageRecorder recorder;
    auto frm = std::make_unique<TFrmMain>();
    MakeCloseTest(120);
    frm->ArrangeResultColumns();
    frm->DrawChart();
    frm->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    frm->resize(1400, 900);
    frm->show();
    QCoreApplication::processEvents();
    TChartPanel& page = *frm->ChartPanel();
    TChart& chart = *page.MyChart;
    const QRect plot = chart.PlotRect();
    page.repaint();
    gCursorIndex = 0;  // line 1 follows the pointer
    int x = plot.left();
    for (auto _ : state) {
        x = x >= plot.right() ? plot.left() : x + 1;
        const QPointF position(x, plot.center().y());
        QMouseEvent move(QEvent::MouseMove, position, chart.mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &move);
        page.repaint();
    }
    if (page.ReadOut->EdtT->text().isEmpty() || page.SeriesY1->Count() != 2)
        state.SkipWithError("the pointer moved no cursor");
    frm.reset();
}
BENCHMARK(BM_PointerMoveOverTwelveSecondTest)->Unit(benchmark::kMillisecond);

}  // namespace
