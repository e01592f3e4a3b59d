// Renders the main window with a test opened from its file, chart page and table page, to PNG files
// under the build folder for a reviewer to look at, and checks what each picture shows: texts whole,
// no control over another, nothing outside the window, down to the smallest window of 800 x 600.
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "LayoutChecks.h"
#include "UiFixture.h"
#include "platform/Messages.h"
#include "ui/UMain.h"

#ifndef TAV_SCREENSHOT_DIR
#error "TAV_SCREENSHOT_DIR names the folder for the pictures"
#endif

class ScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void rendersTheWindowWithAnOpenedTest()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        const QString path = folder.Path() + QStringLiteral("西郊变 912 合闸.ruv");
        TFrmMain frm;
        recorder.Clear();  // the port failure at start
        QStringList answers{path, path};
        frm.SetFileChooser([&](const TFileDialogRequest&) { return answers.isEmpty() ? QString() : answers.takeFirst(); });
        MakeCloseTest(3);
        frm.ShowTestInfo();
        frm.UpdateFileActions();
        frm.ActSave->trigger();
        frm.ActOpen->trigger();
        QCOMPARE(int(gDataValid), 1);
        frm.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the screen is only 800 x 600
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        const QStringList tooLarge = MinimumSizeFaults(frm, QSize(800, 600));
        QVERIFY2(tooLarge.isEmpty(), FaultMessage(tooLarge).constData());

        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(dir));
        // The smallest window the operator can have, and a large one.
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            frm.resize(size);
            for (QAction* page : {frm.ActPara, frm.ActDataTable}) {
                page->trigger();
                QCoreApplication::processEvents();
                const QString file = QStringLiteral("%1/%2-%3x%4.png")
                                         .arg(dir, page->objectName())
                                         .arg(size.width())
                                         .arg(size.height());
                QVERIFY(frm.grab().save(file));
                const QImage image(file);
                QCOMPARE(image.size(), size * frm.devicePixelRatio());
                qInfo("picture: %s", qPrintable(file));
                const QStringList faults = LayoutFaults(frm);
                QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
            }
        }
        // The file menu as it drops down.
        QMenu* fileMenu = frm.menuBar()->actions().constFirst()->menu();
        fileMenu->popup(frm.mapToGlobal(QPoint(0, frm.menuBar()->height())));
        QVERIFY(QTest::qWaitForWindowExposed(fileMenu));
        const QString menuFile = dir + QStringLiteral("/FileMenu.png");
        QVERIFY(fileMenu->grab().save(menuFile));
        qInfo("picture: %s", qPrintable(menuFile));
        const QStringList menuFaults = ScreenFitFaults(*fileMenu);
        QVERIFY2(menuFaults.isEmpty(), FaultMessage(menuFaults).constData());
        fileMenu->hide();
        QVERIFY(recorder.Messages().empty());
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
