// Pictures of the chart page with both measuring cursors placed, and of the two lock dialogs over the
// main window, for a reviewer to look at; each checked for what it must show: texts whole, no control
// over another, nothing outside its window, the dialogs within the screen.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "CursorFixture.h"
#include "LayoutChecks.h"
#include "platform/Messages.h"
#include "ui/UDlgLogin.h"
#include "ui/UDlgPassword.h"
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
            const QStringList faults = LayoutFaults(frm);
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
            QTest::keyClick(frm.windowHandle(), Qt::Key_Escape);
        }
    }

    // Each lock dialog as it stands over the main window.
    void lockDialogs()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        QVERIFY(ShowActive(frm));
        // What is wrong with the picture of Dialog: its faults, or that it could not be taken.
        const auto shot = [&](QDialog& dialog, const QString& name) {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog)) return QStringList{QStringLiteral("not shown: ") + name};
            const QStringList faults = LayoutFaults(dialog) + ScreenFitFaults(dialog);
            QImage image = frm.grab().toImage();
            QPainter painter(&image);
            // The offscreen windows have no frame: a plain title bar stands in for the window manager's.
            const int titleHeight = painter.fontMetrics().height() + 8;
            const QPoint topLeft =
                QPoint(frm.width() - dialog.width(), frm.height() - dialog.height() + titleHeight) / 2;
            const QRect title(topLeft - QPoint(0, titleHeight), QSize(dialog.width(), titleHeight));
            painter.fillRect(title.united(QRect(topLeft, dialog.size())).adjusted(-1, -1, 1, 1), Qt::darkGray);
            painter.fillRect(title, QColor(60, 90, 150));
            painter.setPen(Qt::white);
            painter.drawText(title.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
            painter.drawPixmap(topLeft, dialog.grab());
            painter.end();
            dialog.close();
            return Save(image, name) ? faults : faults + QStringList{QStringLiteral("not saved: ") + name};
        };
        TLoginDlg login;
        QVERIFY(QMetaObject::invokeMethod(login.Timer1, "timeout"));  // the lit one of the two pictures
        QStringList faults = shot(login, QStringLiteral("LoginDlg"));
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        TPasswordForm change(&frm);
        faults = shot(change, QStringLiteral("PasswordForm-change"));
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        TPasswordForm set(&frm);
        set.SetNewMode();
        faults = shot(set, QStringLiteral("PasswordForm-set"));
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
    }
};

QTEST_MAIN(CursorScreenshotTest)
#include "CursorScreenshotTest.moc"
