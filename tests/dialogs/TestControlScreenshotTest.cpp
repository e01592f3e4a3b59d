// Renders the test-control dialog over the main window (1280 x 800) with its lamps in each of their
// looks, for each test kind, and the hex page after a run against the stand-in instrument, to PNG
// files under the build folder for a reviewer to look at; each picture is checked for what it must
// show: texts whole, no control over another, nothing outside its window, the dialog within the screen.
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "DialogDriver.h"
#include "DialogPicture.h"
#include "InstrumentRig.h"
#include "LayoutChecks.h"
#include "core/GbkText.h"
#include "dialogs/UTest.h"
#include "platform/Messages.h"
#include "ui/UHexPage.h"
#include "ui/UQtMainThread.h"

#ifndef TAV_SCREENSHOT_DIR
#error "TAV_SCREENSHOT_DIR names the folder for the pictures"
#endif

namespace {

QString PictureFile(const char* name) { return QStringLiteral("%1/%2.png").arg(QStringLiteral(TAV_SCREENSHOT_DIR), QLatin1String(name)); }

void Prepare(TFrmMain& frm)
{
    frm.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the screen is only 800 x 600
    frm.resize(1280, 800);
    frm.show();
}

}  // namespace

class TestControlScreenshotTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;

private slots:
    void initTestCase()
    {
        SetMainThread(&mainThread);
        QVERIFY(QDir().mkpath(QStringLiteral(TAV_SCREENSHOT_DIR)));
    }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void rendersTheDialogOfEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("file");
        // A1, A2, B1, C3 closed; B3 and C4 not in use.
        QTest::newRow("states") << 3 << QByteArray::fromHex("710213048A") << "TestControl-TimeSpeed-States";
        QTest::newRow("unknown") << 3 << QByteArray() << "TestControl-TimeSpeed-Unknown";
        QTest::newRow("low voltage") << 1 << QByteArray::fromHex("7102000073") << "TestControl-LowVoltage";
        QTest::newRow("mechanical life") << 2 << QByteArray::fromHex("7102FF0F81") << "TestControl-MechanicalLife";
    }
    void rendersTheDialogOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, reply);
        QFETCH(QString, file);
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        Prepare(frm);
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        gTestParam.iTestMode = static_cast<std::uint8_t>(kind);
        gTestParam.iTimeDisplay.fill(1);
        gTestParam.TimeDisplay(7) = 0;
        gTestParam.TimeDisplay(12) = 0;
        gTestParam.strSpeedFile = Utf8ToGbk("ZN63A-12");
        gChanState.assign(reply.begin(), reply.end());
        TFrmTest dialog(frm);
        dialog.ShowSettings();
        dialog.TimerFH->stop();  // no question over the picture
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = DialogOverWindow(frm, dialog);
        QCOMPARE(image.size(), QSize(1280, 800) * frm.devicePixelRatio());
        QVERIFY(image.save(PictureFile(file.toLatin1().constData())));
        qInfo("picture: %s", qPrintable(PictureFile(file.toLatin1().constData())));
        const QStringList faults = LayoutFaults(dialog) + ScreenFitFaults(dialog);
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
    }

    void rendersTheHexPageAfterARun()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TInstrumentRig rig({}, [](TTestParam& p) { p.iTimeDisplay.fill(1); });
        TFrmMain& frm = rig.Frm();
        Prepare(frm);
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        TDialogDriver driver;
        driver.When([] { return TDialogDriver::Showing<TFrmTest>() != nullptr; },
                    [] { TDialogDriver::Showing<TFrmTest>()->BtnTest->click(); });
        frm.ActTest->trigger();
        QCOMPARE(int(gDataValid), 1);
        frm.NanBook()->setCurrentWidget(frm.HexPage());
        // At the size of the earlier picture, and in the smallest window the operator can have.
        for (const auto& [size, name] :
             {std::pair{QSize(1280, 800), "HexPage"}, std::pair{QSize(800, 600), "HexPage-800x600"}}) {
            frm.resize(size);
            QCoreApplication::processEvents();
            const QImage image = frm.grab().toImage();
            QCOMPARE(image.size(), size * frm.devicePixelRatio());
            QVERIFY(image.save(PictureFile(name)));
            qInfo("picture: %s", qPrintable(PictureFile(name)));
            const QStringList faults = LayoutFaults(frm);
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        }
        QVERIFY(recorder.Messages().empty());
    }
};

QTEST_MAIN(TestControlScreenshotTest)
#include "TestControlScreenshotTest.moc"
