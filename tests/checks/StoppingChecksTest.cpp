// The checks of QtChecks.h and the dialog driver stop the test function they fail in: runs the test
// functions of FailingChecks, which fail on purpose, and reads what Qt Test printed and its exit code
// (the number of test functions that failed).
#include <QProcess>
#include <QTest>

#ifndef TAV_FAILING_CHECKS
#error "TAV_FAILING_CHECKS names the program whose checks fail on purpose"
#endif

// Each data row runs the program named by `TAV_FAILING_CHECKS` in a separate process, so a failure
// that does not stop its function cannot disturb this test program.
class StoppingChecksTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the test functions to run (as "name:tag" for a single data row), the exit
    // code expected, texts the output must contain and texts it must not.
    void failureStopsTheTestFunction_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("notPrinted");
        QTest::newRow("helpers that hold") << QStringList{"helpersHolding"} << 0
                                           << QStringList{"PASS   : FailingChecks::helpersHolding()", "went on"}
                                           << QStringList{"FAIL!"};
        // With no reason given, Qt Test prints the failed expression, 'value' from `Holds`,
        // followed by empty parentheses.
        QTest::newRow("verify") << QStringList{"helperVerifyFails"} << 1
                                << QStringList{"FAIL!  : FailingChecks::helperVerifyFails() 'value' returned FALSE. ()"}
                                << QStringList{"went on"};
        QTest::newRow("verify with a reason")
            << QStringList{"helperVerifyWithAReasonFails"} << 1
            << QStringList{"FAIL!  : FailingChecks::helperVerifyWithAReasonFails() 'value' returned FALSE. (the reason given)"}
            << QStringList{"went on"};
        QTest::newRow("compare") << QStringList{"helperCompareFails"} << 1
                                 << QStringList{"FAIL!  : FailingChecks::helperCompareFails() Compared values are not the same",
                                                "Actual   (first) : 1", "Expected (second): 2"}
                                 << QStringList{"went on"};
        QTest::newRow("verify after a wait")
            << QStringList{"helperTryVerifyFails"} << 1
            << QStringList{"FAIL!  : FailingChecks::helperTryVerifyFails() 'flag' returned FALSE. ()"} << QStringList{"went on"};
        QTest::newRow("compare after a wait")
            << QStringList{"helperTryCompareFails"} << 1
            << QStringList{"FAIL!  : FailingChecks::helperTryCompareFails() Compared values are not the same",
                           "Actual   (counter) : 1", "Expected (expected): 2"}
            << QStringList{"went on"};
        QTest::newRow("modal dialog") << QStringList{"failureEndsAModalDialog"} << 1
                                      << QStringList{"fails on purpose", "the wait ended"} << QStringList{"went on"};
        QTest::newRow("modal progress window") << QStringList{"failureCancelsAProgressWait:modal"} << 1
                                               << QStringList{"fails on purpose", "the wait ended"}
                                               << QStringList{"went on"};
        QTest::newRow("progress window beside a dialog") << QStringList{"failureCancelsAProgressWait:not modal"} << 1
                                                         << QStringList{"fails on purpose", "the wait ended"}
                                                         << QStringList{"went on"};
        QTest::newRow("driver step") << QStringList{"failedDriverStepDropsTheRest"} << 1
                                     << QStringList{"fails on purpose", "the wait ended"}
                                     << QStringList{"the second step ran", "went on"};
        // The first function fails and the second passes, so the exit code is 1; the PASS line
        // shows that the failure closed none of the next function's dialogs.
        QTest::newRow("the next test function")
            << QStringList{"failureEndsAModalDialog", "theNextFunctionKeepsItsDialogs"} << 1
            << QStringList{"PASS   : FailingChecks::theNextFunctionKeepsItsDialogs()"} << QStringList{};
    }
    void failureStopsTheTestFunction()
    {
        QFETCH(QStringList, functions);
        QFETCH(int, failed);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, notPrinted);
        QProcess program;
        // Merged channels let one read capture both Qt Test's report and the `qInfo` lines.
        program.setProcessChannelMode(QProcess::MergedChannels);
        // `QStringLiteral` needs a string literal, so the macro has to expand to one.
        program.start(QStringLiteral(TAV_FAILING_CHECKS), functions);
        // Only a guard against a wait that no failure ended, which would leave the program hanging.
        if (!program.waitForFinished(120000)) {
            program.kill();
            // After `kill`, waiting again lets the process be collected before the test fails.
            program.waitForFinished();
            QFAIL("the program did not end: a wait was left open");
        }
        const QString output = QString::fromUtf8(program.readAll());
        // A crash would give a misleading exit code, so a normal exit is checked first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // The whole output is the failure message, so a wrong count shows what was printed.
        QVERIFY2(program.exitCode() == failed, qPrintable(output));
        for (const QString& line : printed) QVERIFY2(output.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + output));
        for (const QString& line : notPrinted) QVERIFY2(!output.contains(line), qPrintable(line + QStringLiteral(" printed in:\n") + output));
    }
};

// A GUI-less main is enough here, because this program only starts a process and reads its output.
QTEST_GUILESS_MAIN(StoppingChecksTest)
#include "StoppingChecksTest.moc"
