// Pictures of the chart page with both measuring cursors placed, and of the two lock dialogs over the
// main window, for a reviewer to look at (no pixel comparison).
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "CursorFixture.h"
#include "platform/Messages.h"
#include "ui/UMain.h"

#ifndef TAV_SCREENSHOT_DIR
#error "TAV_SCREENSHOT_DIR names the folder for the pictures"
#endif

namespace {

QString Picture(const QString& name) { return QStringLiteral(TAV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"); }

bool Save(const QImage& image, const QString& name)
{
    if (!QDir().mkpath(QStringLiteral(TAV_SCREENSHOT_DIR)) || !image.save(Picture(name))) return false;
    qInfo("picture: %s", qPrintable(Picture(name)));
    return true;
}

}  // namespace

class CursorScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void chartPageWithTwoCursors()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        MakeCloseTest(3);
        frm.ArrangeResultColumns();
        frm.ShowTestInfo();
        frm.CalculateAndShow();
        frm.DrawChart();
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            QVERIFY(ShowActive(frm));
            frm.resize(size);
            QCoreApplication::processEvents();
            TChart* chart = frm.ChartPanel()->MyChart;
            const int y = chart->PlotRect().center().y();
            for (double ms : {140.0, 165.0}) {
                const QPoint p(static_cast<int>(chart->XPixelOf(ms)), y);
                QTest::mouseMove(chart, p);
                QTest::mouseClick(chart, Qt::LeftButton, {}, p);
                QCoreApplication::processEvents();
            }
            QTest::mouseMove(chart, QPoint(static_cast<int>(chart->XPixelOf(120.0)), y));
            QTRY_COMPARE(int(gCursorIndex), 2);
            const QImage image = frm.grab().toImage();
            QCOMPARE(image.size(), size * frm.devicePixelRatio());
            QVERIFY(Save(image, QStringLiteral("ChartCursors-%1x%2").arg(size.width()).arg(size.height())));
            QTest::keyClick(frm.windowHandle(), Qt::Key_Escape);
        }
    }
};

QTEST_MAIN(CursorScreenshotTest)
#include "CursorScreenshotTest.moc"
