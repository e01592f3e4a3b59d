// The progress window and the about box.
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QTimer>

#include "ui/UAbout.h"
#include "ui/UProcess.h"
#include "ui/UQtMainThread.h"

// Each slot builds its own windows; the process window's Step waits through DelayMs, which only
// pumps events once mainThread is registered.
class ProcessTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;  // DelayMs runs Qt's event loop, as in the program

private slots:
    // The registration must come before any slot that calls Step. cleanupTestCase clears it so the
    // global no longer points at this member once the test object goes away.
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void startsWithTheFormTextsAndNoCancel()
    {
        TFrmProcess process;
        QCOMPARE(process.lblTip->text(), QStringLiteral("系统正在检测数据，请稍候 ..."));
        QCOMPARE(process.BtnCancel->text(), QStringLiteral("取消"));
        // Frame counts the animation from 1, while ShownFrame, checked below, counts from 0.
        QCOMPARE(process.Frame(), 1);
        QCOMPARE(process.Timer1->interval(), 100);
        QVERIFY(!process.Cancelled());
        process.SetTip(QStringLiteral("正在读取行程数据..."));
        QCOMPARE(process.lblTip->text(), QStringLiteral("正在读取行程数据..."));
    }

    void standsOutFromTheWindowBehindIt()
    {
        TFrmProcess process;
        process.show();
        // The grab renders the shown window into an image. Either corner differing from the window
        // palette is enough: a border or shade drawn on some edges then sets it apart from a
        // window of the same colour behind it.
        QImage picture = process.grab().toImage();
        const QColor background = process.palette().color(QPalette::Window);
        const QColor corner = picture.pixelColor(0, 0);
        const QColor farCorner = picture.pixelColor(picture.width() - 1, picture.height() - 1);
        QVERIFY(corner != background || farCorner != background);
    }

    // Owned by the application, as every caller creates it: in front of the main window's middle, or
    // the screen's when no main window is shown.
    void standsInTheMiddleOfTheMainWindowOrTheScreen()
    {
        {
            TFrmProcess process;
            process.show();
            // The inner scope frees this window before the main window exists, so here no main
            // window is shown and the screen's available area is the reference. A Manhattan
            // distance of 2 allows for halving odd sizes.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY((process.geometry().center() - screen.center()).manhattanLength() <= 2);
        }
        QMainWindow main;
        main.setGeometry(40, 30, 500, 400);
        main.show();
        // Waiting for exposure lets the window manager place the frame, so frameGeometry is final
        // before the process window centres on it.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TFrmProcess process;
        process.show();
        QVERIFY2((process.geometry().center() - main.frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("process at %1,%2").arg(process.x()).arg(process.y())));
    }

    // The shown frame is frame − 1, held to 0..3: -3 and 1 give 0, 3 gives 2, 9 gives 3.
    void showFrameClamps_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("shown");
        QTest::newRow("below") << -3 << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("third") << 3 << 2;
        QTest::newRow("fourth") << 4 << 3;
        QTest::newRow("above") << 9 << 3;
    }
    void showFrameClamps()
    {
        QFETCH(int, frame);
        QFETCH(int, shown);
        TFrmProcess process;
        process.ShowFrame(frame);
        QCOMPARE(process.ShownFrame(), shown);
    }

    void animationWrapsAfterTheFourthFrame()
    {
        TFrmProcess process;
        // Four ticks from frame 1 go 2, 3, 4 and back to 1; the fifth gives 2, shown as 1.
        for (int tick = 0; tick < 4; ++tick) process.Timer1Timer();
        QCOMPARE(process.Frame(), 1);
        process.Timer1Timer();
        QCOMPARE(process.Frame(), 2);
        QCOMPARE(process.ShownFrame(), 1);
    }

    void rangeAboveTheOldOneEndsAtItsMinimum()
    {
        TFrmProcess process;
        process.SetCountRange(0, 15);
        process.SetPositions(7, 0);
        // The old value 7 lies below the new range 200..400, so the bar ends at the new minimum,
        // 200.
        process.SetCountRange(200, 400);
        QCOMPARE(process.PBCount->minimum(), 200);
        QCOMPARE(process.PBCount->maximum(), 400);
        QCOMPARE(process.PBCount->value(), 200);
        process.SetProgressRange(0, 240004);
        // A count of 3 lies outside 200..400 and is ignored, while 120000 lies inside 0..240004
        // and is applied.
        process.SetPositions(3, 120000);
        QCOMPARE(process.PBCount->value(), 200);  // outside the range: the bar keeps its position
        QCOMPARE(process.PBProcess->value(), 120000);
    }

    void cancelBeforeTheFirstQueryIsReportedAndStays()
    {
        TFrmProcess process;
        process.show();
        QTest::mouseClick(process.BtnCancel, Qt::LeftButton);
        QVERIFY(process.Cancelled());
        // A second read still reports it, so reading the flag does not clear it.
        QVERIFY(process.Cancelled());
    }

    void escapePressesCancel()
    {
        TFrmProcess process;
        process.show();
        // The key goes to the button itself; the test expects Escape to act as Cancel.
        QTest::keyClick(process.BtnCancel, Qt::Key_Escape);
        QVERIFY(process.Cancelled());
    }

    void stepShowsTheWindowAndReportsACancelClickedDuringTheWait()
    {
        auto* process = new TFrmProcess;
        QPointer<TFrmProcess> alive(process);
        process->SetCountRange(0, 15);
        process->SetProgressRange(0, 1000);
        // Step returns true only on Cancel. The first call shows the window and sets both bars.
        QVERIFY(!process->Step(2, 500));
        QVERIFY(process->isVisible());
        QCOMPARE(process->PBCount->value(), 2);
        QCOMPARE(process->PBProcess->value(), 500);
        // The click arrives while the caller waits inside the step, as the operator's would.
        QTimer::singleShot(0, process->BtnCancel, [process] { process->BtnCancel->click(); });
        bool cancelled = false;
        for (int pass = 0; pass < 100 && !cancelled; ++pass) cancelled = process->Step(3, 600);
        QVERIFY(cancelled);
        process->close();
        // Closing schedules the delete; flushing DeferredDelete makes it happen now so the
        // QPointer can see it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());  // closing frees it
    }

    // The window manager's close (its close button, Alt+F4) during a step: the window frees itself,
    // and the step reports Cancel without touching it again.
    void closingTheWindowDuringAStepIsCancel()
    {
        auto* process = new TFrmProcess;
        const QPointer<TFrmProcess> alive(process);
        QVERIFY(!process->Step(1, 1));
        QTimer::singleShot(0, process, [process] { process->windowHandle()->close(); });
        bool cancelled = false;
        // Checking alive before each pass keeps Step from being called on a window that has
        // already freed itself.
        for (int pass = 0; pass < 100 && !cancelled && alive; ++pass) cancelled = process->Step(2, 2);
        QVERIFY(cancelled);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
    }

    void aboutBoxTexts()
    {
        auto* about = new TFrmAbout;
        QCOMPARE(about->windowTitle(), QStringLiteral("关于"));
        QStringList texts;
        for (QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Tavmeter")));
        QVERIFY(texts.contains(QStringLiteral("版本 1.2")));
        QVERIFY(texts.contains(QStringLiteral("2015-08-22")));
        auto buttons = about->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("确定"));
        QPointer<TFrmAbout> alive(about);
        // The click is queued before exec and runs inside exec's modal loop, ending it; without it
        // exec would never return.
        QTimer::singleShot(0, buttons.first(), [button = buttons.first()] { button->click(); });
        about->exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());  // frees itself on closing
    }
};

QTEST_MAIN(ProcessTest)
#include "ProcessTest.moc"
