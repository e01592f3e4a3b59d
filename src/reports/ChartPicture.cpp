#include "ChartPicture.h"

#include <QBuffer>
#include <QPainter>

#include "core/ProgramFolder.h"
#include "platform/AtomicFile.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"

namespace {

constexpr int kDotsPerMeter = 3780;  // 96 dots an inch: the screen's pixels at their usual size

}  // namespace

QImage ChartBitmap(TChartPanel& panel)
{
    const QWidget& chart = *panel.MyChart;
    const int cutWidth = panel.width();
    const int cutHeight = panel.height();
    const int barWidth = panel.PanBtnBar->width();

    // What the picture is taken from: from the bar's width left of the chart to the panel's width
    // right of it, in the chart's own coordinates. Right of the panel nothing is drawn.
    QImage source(cutWidth + barWidth, cutHeight, QImage::Format_RGB32);
    source.fill(Qt::white);
    {
        QPainter painter(&source);
        panel.render(&painter, QPoint(barWidth - chart.x(), -chart.y()));
    }

    QImage picture(chart.width(), chart.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setDotsPerMeterX(kDotsPerMeter);
    picture.setDotsPerMeterY(kDotsPerMeter);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, cutWidth, cutHeight), source);
    return picture;
}

std::string SaveChartBitmap(const TFrmMain& form)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ChartBitmap(*form.ChartPanel()).save(&buffer, "BMP");
    // The picture is only handed on through t.bmp: a program folder that takes no file loses
    // nothing of the export.
    WriteFileAtomically(ProgramFolder() + "t.bmp", std::string_view(bmp.constData(), static_cast<std::size_t>(bmp.size())));
    return bmp.toStdString();
}
