// Renders each page of the set-up dialog over the main window (1280 x 800) to PNG files under the
// build folder for a reviewer to look at, and checks each page for what it must show: texts whole, no
// control over another, nothing outside the dialog, the dialog within the screen.
#include <QDir>
#include <QImage>
#include <QTest>

#include "DialogPicture.h"
#include "LayoutChecks.h"
#include "dialogs/UButtonPages.h"
#include "dialogs/UDlgSetParam.h"
#include "platform/Messages.h"
#include "ui/UMain.h"
#include "ui/UiFixture.h"

#ifndef TAV_SCREENSHOT_DIR
#error "TAV_SCREENSHOT_DIR names the folder for the pictures"
#endif

class SetParamScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void rendersEveryPage()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        InstallSetParamDialog(frm);
        recorder.Clear();  // the port failure at start
        frm.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the screen is only 800 x 600
        frm.resize(1280, 800);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));

        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(dir));
        for (int page = 0; page < 8; ++page) {
            TFrmSetParam dialog(&frm);
            dialog.ShowPage(page);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const QImage image = DialogOverWindow(frm, dialog);
            const QString file = QStringLiteral("%1/SetParam-%2-%3.png")
                                     .arg(dir)
                                     .arg(page)
                                     .arg(dialog.MyPageCtrl->Page(page)->objectName());
            QVERIFY(image.save(file));
            QCOMPARE(image.size(), QSize(1280, 800) * frm.devicePixelRatio());
            qInfo("picture: %s", qPrintable(file));
            const QStringList faults = LayoutFaults(dialog) + ScreenFitFaults(dialog);
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        }
        QVERIFY(recorder.Messages().empty());
    }
};

QTEST_MAIN(SetParamScreenshotTest)
#include "SetParamScreenshotTest.moc"
