// Test functions whose checks fail on purpose, in helpers and in code the event loop runs, for the
// test that runs this program and reads what it printed. Each prints "went on" only if it was not
// stopped, and "the wait ended" once a wait of the program that a failure had to end has ended.
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "QtChecks.h"
#include "dialogs/DialogDriver.h"
#include "platform/MainThread.h"
#include "ui/UProcess.h"
#include "ui/UQtMainThread.h"

namespace {

[[nodiscard]] bool Holds(bool value)
{
    VERIFY_OR_FALSE(value);
    return true;
}

[[nodiscard]] bool HoldsWithReason(bool value)
{
    VERIFY2_OR_FALSE(value, "the reason given");
    return true;
}

[[nodiscard]] bool Same(int first, int second)
{
    COMPARE_OR_FALSE(first, second);
    return true;
}

[[nodiscard]] bool ComesTrue(const bool& flag)
{
    TRY_VERIFY_OR_FALSE(flag);
    return true;
}

[[nodiscard]] bool ComesEqual(const int& counter, int expected)
{
    TRY_COMPARE_OR_FALSE(counter, expected);
    return true;
}

}  // namespace

class FailingChecks : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;  // the progress window's waits run Qt's event loop

private slots:
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void helpersHolding()
    {
        bool flag = false;
        int counter = 0;
        QTimer::singleShot(0, [&] {
            flag = true;
            counter = 3;
        });
        QVERIFY(Holds(true));
        QVERIFY(HoldsWithReason(true));
        QVERIFY(Same(2, 2));
        QVERIFY(ComesTrue(flag));
        QVERIFY(ComesEqual(counter, 3));
        qInfo("went on");
    }

    void helperVerifyFails()
    {
        QVERIFY(Holds(false));
        qInfo("went on");
    }

    void helperVerifyWithAReasonFails()
    {
        QVERIFY(HoldsWithReason(false));
        qInfo("went on");
    }

    void helperCompareFails()
    {
        QVERIFY(Same(1, 2));
        qInfo("went on");
    }

    void helperTryVerifyFails()
    {
        const bool flag = false;
        QVERIFY(ComesTrue(flag));
        qInfo("went on");
    }

    void helperTryCompareFails()
    {
        const int counter = 1;
        QVERIFY(ComesEqual(counter, 2));
        qInfo("went on");
    }

    // The check fails in a timer while a dialog waits in its own loop; it would otherwise wait forever.
    void failureEndsAModalDialog()
    {
        QDialog dialog;
        QTimer::singleShot(0, EndingWaitsOnFailure([&] {
            QVERIFY2(dialog.windowTitle() == QStringLiteral("a title it does not have"), "fails on purpose");
            dialog.accept();
        }));
        dialog.exec();
        qInfo("the wait ended");
        if (QTest::currentTestFailed()) return;
        qInfo("went on");
    }

    // The progress window's loop, with the window modal as in a test run or shown beside a dialog as
    // in a transfer; only Cancel ends it.
    void failureCancelsAProgressWait_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("modal") << true;
        QTest::newRow("not modal") << false;
    }
    void failureCancelsAProgressWait()
    {
        QFETCH(bool, modal);
        const QPointer<TFrmProcess> process = new TFrmProcess;
        if (modal) process->setWindowModality(Qt::ApplicationModal);
        QTimer::singleShot(0, EndingWaitsOnFailure([] { QVERIFY2(false, "fails on purpose"); }));
        while (process && !process->Step(1, 1)) {
        }
        qInfo("the wait ended");
        if (process) process->close();
        if (QTest::currentTestFailed()) return;
        qInfo("went on");
    }

    // The second step would accept the dialog: it must not run once the first one failed.
    void failedDriverStepDropsTheRest()
    {
        QDialog dialog;
        TDialogDriver driver;
        driver.When([&] { return dialog.isVisible(); }, [] { QVERIFY2(false, "fails on purpose"); });
        driver.When([&] { return dialog.isVisible(); }, [&] {
            qInfo("the second step ran");
            dialog.accept();
        });
        dialog.exec();
        qInfo("the wait ended");
        if (QTest::currentTestFailed()) return;
        qInfo("went on");
    }

    // Run after a failing one: nothing closes this dialog but its own timer.
    void theNextFunctionKeepsItsDialogs()
    {
        QDialog dialog;
        QTimer::singleShot(100, &dialog, &QDialog::accept);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        qInfo("went on");
    }
};

QTEST_MAIN(FailingChecks)
#include "FailingChecks.moc"
