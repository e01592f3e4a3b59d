// The test command against the stand-in instrument on a pseudo-terminal: whole runs through the real
// test-control dialog, the results matching the same curves opened from a file; Cancel at each wait;
// bad sums; a line that hangs up; the test in memory before a run.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <map>
#include <memory>

#include "DialogDriver.h"
#include "FastClock.h"
#include "InstrumentRig.h"
#include "MessageLog.h"
#include "QtChecks.h"
#include "ScopedMessageHandler.h"
#include "SlowClock.h"
#include "ui/WindowTestCase.h"
#include "analysis/SampleAccess.h"
#include "core/TestFile.h"
#include "dialogs/ALed.h"
#include "dialogs/UTest.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "platform/Messages.h"
#include "ui/UHexPage.h"
#include "ui/UProcess.h"
#include "ui/UStatusPanel.h"

namespace {

// Showing returns the dialog of that type currently shown, or null. The helpers serve both as the
// driver's conditions and as the objects to click.
TFrmTest* TestDialog() { return TDialogDriver::Showing<TFrmTest>(); }
TFrmProcess* Progress() { return TDialogDriver::Showing<TFrmProcess>(); }

// OK in the test-control dialog as soon as the test button can be pressed.
void PressTestWhenReady(TDialogDriver& driver)
{
    // The click waits until the dialog is open, enabled and has its test button enabled, so it
    // lands only when it can start the test. halfSecondRunWithTheSourceCountdown shows the button
    // is off until the source is switched on.
    driver.When([] { return TestDialog() && TestDialog()->isEnabled() && TestDialog()->BtnTest->isEnabled(); },
                [] { TestDialog()->BtnTest->click(); });
}

// Notes that the test-control dialog opened, and cancels it.
void CancelTestDialog(TDialogDriver& driver, bool& shown)
{
    // shown is set before the cancel, so a test can tell whether the run ever reached the dialog.
    driver.When([] { return TestDialog() != nullptr; },
                [&shown] {
                    shown = true;
                    TestDialog()->BtnCancel->click();
                });
}

// Cancel in the progress window once When holds during a wait; or the window closed instead, as the
// window manager closes it (its close button, Alt+F4), which is the same.
void CancelDuring(TDialogDriver& driver, std::function<bool()> when, bool byClosing = false)
{
    // Progress() is tested before when, so a when that reads the progress window's bars never sees
    // a null window.
    driver.When([when] { return Progress() && when(); },
                [byClosing] {
                    if (byClosing)
                        Progress()->windowHandle()->close();
                    else
                        Progress()->BtnCancel->click();
                });
}

// A run cancelled in the progress window once When holds (the instrument holding a reply meanwhile).
[[nodiscard]] bool RunAndCancel(TInstrumentRig& rig, std::function<bool()> when, bool byClosing = false)
{
    // trigger returns only after the whole run with its modal windows, so both handlers must be
    // registered first; they fire from inside the run's event loops.
    TDialogDriver driver;
    PressTestWhenReady(driver);
    CancelDuring(driver, std::move(when), byClosing);
    rig.Frm().ActTest->trigger();
    // VERIFY_OR_FALSE turns a failed check into false; callers wrap the call in QVERIFY, and
    // nodiscard keeps the result from being dropped.
    VERIFY_OR_FALSE(driver.Finished());
    return true;
}

TSessionOptions Holding(std::uint8_t code, std::size_t offset)
{
    TSessionOptions options;
    // The options carry this one hold only, keyed by reply code and byte offset, with every other
    // session option left at its default.
    options.holds = {{code, offset}};
    return options;
}

// Any container with begin and end, such as a sample frame from the instrument, is copied into a
// TByteBuffer so it compares directly with the program's buffers.
TByteBuffer Bytes(const auto& bytes) { return TByteBuffer(bytes.begin(), bytes.end()); }

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a comparison against saved bytes
    // fails instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string HexByte(std::uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    // High nibble, then low nibble, upper case: the format ChecksumText uses, so the label texts
    // can be rebuilt from a byte.
    return {digits[byte >> 4], digits[byte & 15]};
}

}  // namespace

class TestRunTest : public TWindowTestCase {
    Q_OBJECT
    // The waits of a run in which the line can go down.
    enum TRunWait { BreakStates, EndOfTest, TravelCurve, EndCommand };

    // Saves the test through the main window and opens it again; the results must not change.
    [[nodiscard]] bool CompareWithTheSameCurvesFromAFile(TFrmMain& frm)
    {
        // folder is supplied by TWindowTestCase.
        const QString path = folder->Path() + QStringLiteral("run.ruv");
        frm.SetFileChooser([path](const TFileDialogRequest&) { return path; });
        frm.ActSave->trigger();
        COMPARE_OR_FALSE(int(gDataSaved), 1);
        // The texts and the travel curve are copied before reopening, because OpenHistroyFileClick
        // reloads gTravelData and the results from the file.
        const std::map<std::string, std::string> acquired = frm.Results().Texts();
        const TByteBuffer travel = gTravelData;
        frm.OpenHistroyFileClick(path);
        COMPARE_OR_FALSE(int(gDataValid), 1);
        COMPARE_OR_FALSE(gTravelData, travel);
        VERIFY_OR_FALSE(frm.Results().Texts() == acquired);
        return true;
    }

private slots:
    void halfSecondRunWithTheSourceCountdown()
    {
        // Source mode 1 leaves the test button disabled until BtnStart is pressed, after which its
        // caption counts down.
        TInstrumentRig rig({}, [](TTestParam& p) { p.iSourceMode = 1; });
        TFrmMain& frm = rig.Frm();
        QVERIFY(frm.ActTest->isEnabled());

        TDialogDriver driver;
        QStringList captions;  // of the test button, from the moment the source is on
        bool sourceOn = false;
        std::map<int, int> countBar;  // receive state -> count bar while its reply is awaited
        // A 1 ms timer keeps sampling while trigger's modal loops run, since Qt timers also fire
        // inside nested event loops.
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, [&] {
            TFrmTest* dialog = TestDialog();
            if (dialog && sourceOn && (captions.isEmpty() || captions.back() != dialog->BtnTest->text()))
                captions << dialog->BtnTest->text();
            // While a reply is awaited, the bar value is stored per receive state; later samples
            // overwrite earlier ones, so the value kept is the last seen in that state.
            if (TFrmProcess* process = Progress(); process && gWaitReply == 1) countBar[gRxState] = process->PBCount->value();
        });
        watch.start();
        driver.When([] { return TestDialog() != nullptr; },
                    [&] {
                        QVERIFY(!TestDialog()->BtnTest->isEnabled());  // the source is off
                        TestDialog()->BtnStart->click();
                        sourceOn = true;
                    });
        driver.When([] { return TestDialog() && TestDialog()->isEnabled() && TestDialog()->BtnTest->isEnabled(); },
                    [&] {
                        if (captions.isEmpty() || captions.back() != TestDialog()->BtnTest->text()) captions << TestDialog()->BtnTest->text();
                        TestDialog()->BtnTest->click();
                    });
        frm.ActTest->trigger();
        watch.stop();
        // A QVERIFY inside a driver lambda returns only from the lambda, so a failure there must
        // stop the slot here.
        if (QTest::currentTestFailed()) return;

        QVERIFY(driver.Finished());
        QVERIFY(recorder->Messages().empty());
        // Three captions are expected: two counted ones, then the plain caption, at which point
        // the button is pressed.
        QCOMPARE(captions, QStringList({"测试(2)", "测试(1)", "测试"}));
        QCOMPARE(countBar[rsTestDone], 1);  // the bar's minimum
        // The bar follows the receive state, not the count of fetched channels. States 3, 7 and 11
        // show 4, 8 and 12, even though channels 4 to 6 and 8 to 10 are skipped.
        for (int state : {0, 1, 2, 3, 7, 11}) QCOMPARE(countBar[state], state + 1);

        // Each curve has 5000 samples. The voltage frame is n + 4 = 5004 bytes, travel 2n + 4 =
        // 10004 and each contact n + 5 = 5005.
        const int n = 5000;
        const TInstrument instrument = rig.Instrument().Snapshot();
        QCOMPARE(instrument.Setup().testTime, std::uint8_t{5});
        std::vector<TByteBuffer> frames = instrument.Frames();
        QCOMPARE(frames.size(), std::size_t{10});
        QCOMPARE(frames[0].size(), std::size_t{74});
        QCOMPARE(frames[0][0], std::uint8_t{0x14});
        // After the first 74-byte frame, the nine requests must be the same three analogue and
        // three contact requests as the plan's half-second case, with kk 0, 4 and 8.
        frames.erase(frames.begin());
        QCOMPARE(frames, (std::vector<TByteBuffer>{{0x70, 0x00, 0x70},
                                                   {0x1E, 0x01, 0x01, 0x20},
                                                   {0x60, 0x00, 0x60},
                                                   {0x46, 0x00, 0x46},
                                                   {0x48, 0x00, 0x48},
                                                   {0x4A, 0x00, 0x4A},
                                                   {0x44, 0x01, 0x00, 0x45},
                                                   {0x44, 0x01, 0x04, 0x49},
                                                   {0x44, 0x01, 0x08, 0x4D}}));
        QCOMPARE(gVoltData, Bytes(instrument.SampleFrame('F', 0)));
        QCOMPARE(gCurrData, Bytes(instrument.SampleFrame('H', 0)));
        QCOMPARE(gTravelData, Bytes(instrument.SampleFrame('J', 0)));
        QCOMPARE(gVoltData.size(), std::size_t(n + 4));
        QCOMPARE(gTravelData.size(), std::size_t(2 * n + 4));
        for (int k : {1, 5, 9}) QCOMPARE(gChanData[k].size(), std::size_t(n + 5));
        // gChanData[9] holds break 9, fetched with kk 8, so it must equal the instrument's 'D'
        // frame for 8.
        QCOMPARE(gChanData[9], Bytes(instrument.SampleFrame('D', 8)));
        QVERIFY(gChanData[2].empty());

        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(int(gDataSaved), 0);
        QVERIFY(frm.ActTest->isEnabled());
        QVERIFY(frm.ActSave->isEnabled());
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
        // strTestDate comes from TestDateText, which cuts it to 20 bytes of whole characters.
        QVERIFY(!gTestParam.strTestDate.empty() && gTestParam.strTestDate.size() <= 20);
        QCOMPARE(QString::fromStdString(frm.Results().Text("EdtTestDate")).toStdString(), gTestParam.strTestDate);
        QVERIFY(!frm.Results().IsEmpty(TResultModel::ChanEdit("G", 1)));
        QVERIFY(Progress() == nullptr);

        // The hex page: three characters a byte, the count and the sum the program calculated.
        THexPage* page = frm.HexPage();
        // Memo 0 is the voltage channel. At three characters a byte, 5004 bytes give 15012
        // characters.
        QCOMPARE(page->Memo(0)->Text().substr(0, 9), std::string("46 00 00 "));
        QCOMPARE(page->Memo(0)->Text().size(), std::size_t(3 * (n + 4)));
        // Memo 11 is channel 11, break 9.
        QCOMPARE(page->Memo(11)->Text().substr(0, 12), std::string("44 08 00 00 "));
        // Count label 2 is travel: 2 × 5000 + 4 = 10004. Label 3 is break 1: 5000 + 5 = 5005.
        QCOMPARE(page->CountLabel(2)->text(), QStringLiteral("10004"));
        QCOMPARE(page->CountLabel(3)->text(), QStringLiteral("5005"));
        // The label must show the sum the program calculated. For an intact frame, that is the
        // received last byte, so the expected text is built from it.
        QCOMPARE(page->ChecksumLabel(2)->text().toStdString(), "校验码:" + HexByte(gTravelData.back()));
        QVERIFY(page->CountLabel(4)->text().isEmpty());  // A2 was not fetched

        QVERIFY(CompareWithTheSameCurvesFromAFile(frm));
    }

    void twelveSecondRunFetchesTheFirstBreakOfEachPhase()
    {
        TInstrumentRig rig({}, [](TTestParam& p) {
            // At 120 with every break on, only breaks 1, 5 and 9 are fetched, with kk 0, 1 and 2,
            // as in the plan test's eight-second case.
            p.iM3TestTime = 120;
            p.iTimeDisplay.fill(1);
        });
        TFrmMain& frm = rig.Frm();
        TDialogDriver driver;
        PressTestWhenReady(driver);
        frm.ActTest->trigger();

        QVERIFY(recorder->Messages().empty());
        // At 120000 samples, travel is 240004 bytes. Count label 7 is break 5, 120000 + 5 =
        // 120005.
        const int n = 120000;
        const TInstrument instrument = rig.Instrument().Snapshot();
        const std::vector<TByteBuffer>& frames = instrument.Frames();
        QCOMPARE(std::vector<TByteBuffer>(frames.end() - 3, frames.end()),
                 (std::vector<TByteBuffer>{{0x44, 0x01, 0x00, 0x45}, {0x44, 0x01, 0x01, 0x46}, {0x44, 0x01, 0x02, 0x47}}));
        QCOMPARE(gTravelData.size(), std::size_t(2 * n + 4));
        QCOMPARE(gTravelData, Bytes(instrument.SampleFrame('J', 0)));
        QCOMPARE(gChanData[1], Bytes(instrument.SampleFrame('D', 0)));
        QCOMPARE(gChanData[5], Bytes(instrument.SampleFrame('D', 1)));
        QCOMPARE(gChanData[9], Bytes(instrument.SampleFrame('D', 2)));
        for (int k : {2, 3, 4, 6, 7, 8, 10, 11, 12}) QVERIFY(gChanData[k].empty());
        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(gDataEndMargin, 14);
        QCOMPARE(frm.HexPage()->CountLabel(7)->text(), QStringLiteral("120005"));
        QVERIFY(CompareWithTheSameCurvesFromAFile(frm));
    }

    void badSumsAreNamedAndTheDataKept()
    {
        TSessionOptions options;
        // The 'F' and 'D' replies arrive with bad sums. Only A2 is enabled, so the one contact
        // reply is break 2's.
        options.faults = {{TFault::TKind::CorruptChecksum, 'F'}, {TFault::TKind::CorruptChecksum, 'D'}};
        TInstrumentRig rig(options, [](TTestParam& p) {
            p.iTimeDisplay.fill(0);
            p.TimeDisplay(2) = 1;  // A2 alone: the corrupted contact reply is its
        });
        TDialogDriver driver;
        PressTestWhenReady(driver);
        rig.Frm().ActTest->trigger();

        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        const TMessage& message = recorder->Messages()[0];
        // Both channel words come in channel order in one error box, and the curves are still
        // marked valid and shown.
        QCOMPARE(message.text, std::string("电压、A2、出错！"));
        QCOMPARE(message.caption, std::string("TavmeterV1.2"));
        QCOMPARE(message.icon, TMsgIcon::Error);
        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(gVoltData.size(), std::size_t(5004));
        QCOMPARE(gChanData[2].size(), std::size_t(5005));
        QVERIFY(!rig.Frm().Results().IsEmpty(TResultModel::ChanEdit("G", 2)));
        // The label shows the sum calculated, not the one received.
        const std::uint8_t received = gVoltData.back();
        QCOMPARE(rig.Frm().HexPage()->ChecksumLabel(0)->text().toStdString(),
                 "校验码:" + HexByte(static_cast<std::uint8_t>(~received)));
    }

    void cancelDuringTheBreakStateWaitStillOpensTheDialog()
    {
        // The break-state reply is held from its first byte, so that wait lasts until the cancel.
        TInstrumentRig rig(Holding(0x71, 0));
        TDialogDriver driver;
        bool unknownShown = false;
        CancelDuring(driver, [] { return gRxState == rsBreakState && gWaitReply == 1; });
        driver.When([] { return TestDialog() != nullptr; },
                    [&] {
                        // A cancelled break-state wait still opens the dialog, but with the states
                        // unknown and the hint visible.
                        unknownShown = !TestDialog()->StatesKnown() && TestDialog()->lblUnknownHint->isVisible();
                        TestDialog()->BtnCancel->click();
                    });
        rig.Frm().ActTest->trigger();

        QVERIFY(driver.Finished());
        QVERIFY(unknownShown);
        QCOMPARE(int(gWaitReply), 0);
        // QTRY polls, because the frame that switches the source off reaches the rig only after
        // the event loop runs.
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x1E, 0x01, 0x00, 0x1F}));  // the source off
        QVERIFY(rig.Frm().ActTest->isEnabled());
        QVERIFY(recorder->Messages().empty());
    }

    void cancelWhileWaitingForTheEndOfTheTest_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("cancel button") << false;
        QTest::newRow("progress window closed") << true;
    }
    void cancelWhileWaitingForTheEndOfTheTest()
    {
        QFETCH(bool, byClosing);
        TSessionOptions options;
        options.instrument.operationTimeScale = 100.0;  // the breaker takes its time: 50 s
        TInstrumentRig rig(options);
        QVERIFY(RunAndCancel(rig, [] { return gRxState == rsTestDone; }, byClosing));

        // After the cancel, the program still sends 0x93 and takes the acknowledgement: it ends in
        // rsEndAck with no reply pending.
        QCOMPARE(rig.LastFrameTaken(), (TByteBuffer{0x93, 0x00, 0x93}));
        QCOMPARE(int(gRxState), int(rsEndAck));
        QCOMPARE(int(gWaitReply), 0);  // the instrument acknowledged
        QCOMPARE(int(gDataValid), 0);
        QVERIFY(gVoltData.empty());
        QVERIFY(Progress() == nullptr);
        QVERIFY(rig.Frm().ActTest->isEnabled());
        QVERIFY(recorder->Messages().empty());
    }

    void cancelDuringAChannelKeepsWhatCame()
    {
        TInstrumentRig rig(Holding('J', 1000));
        bool modal = false;  // nothing else can be done in the program while the curves come
        QVERIFY(RunAndCancel(rig, [&] {
            // The modal check is taken at the same moment the cancel condition first holds, while
            // travel bytes are arriving.
            const bool now = gRxState == rsTravel && gRxCount >= 1000;
            if (now) modal = QApplication::activeModalWidget() == Progress();
            return now;
        }));

        QVERIFY(modal);
        QCOMPARE(rig.LastFrameTaken(), (TByteBuffer{0x93, 0x00, 0x93}));
        QCOMPARE(gVoltData.size(), std::size_t(5004));
        QCOMPARE(gCurrData.size(), std::size_t(5004));
        // Exactly the 1000 travel bytes sent before the hold stay in the buffer. Later channels
        // stay empty, and the run is not marked valid.
        QCOMPARE(gTravelData.size(), std::size_t(1000));
        QVERIFY(gChanData[1].empty());
        QCOMPARE(int(gDataValid), 0);
        QVERIFY(rig.Frm().ActTest->isEnabled());
    }

    // Both slots share the same byClosing column, so the data function is reused.
    void cancelAfterTheLastChannelSendsNoEndCommand_data() { cancelWhileWaitingForTheEndOfTheTest_data(); }
    void cancelAfterTheLastChannelSendsNoEndCommand()
    {
        QFETCH(bool, byClosing);
        TInstrumentRig rig;
        // The bar is full only in the one step after a reply is complete; C1 (channel 11) is the last.
        QVERIFY(RunAndCancel(rig, [] { return Progress()->PBCount->value() == 12 && Progress()->PBProcess->value() == 12000; },
                             byClosing));

        QCOMPARE(rig.LastFrameTaken(), (TByteBuffer{0x44, 0x01, 0x08, 0x4D}));  // C1's request, no end command
        // Break 9's curve is complete, yet a run cancelled at this point is not valid and the hex
        // page stays empty.
        QCOMPARE(gChanData[9].size(), std::size_t(5005));
        QCOMPARE(int(gDataValid), 0);
        QVERIFY(rig.Frm().HexPage()->CountLabel(0)->text().isEmpty());
    }

    void cancelledDialogSwitchesTheSourceOff()
    {
        TInstrumentRig rig;
        TDialogDriver driver;
        bool dialogShown = false;
        CancelTestDialog(driver, dialogShown);
        rig.Frm().ActTest->trigger();

        QVERIFY(dialogShown);
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x1E, 0x01, 0x00, 0x1F}));
        QVERIFY(rig.Frm().ActTest->isEnabled());
        QCOMPARE(int(gDataValid), 0);
    }

    void abandonedRunLeavesNoSavedTestMixedWithNewCurves()
    {
        TInstrumentRig rig(Holding('J', 0));
        TFrmMain& frm = rig.Frm();
        const QString path = folder->Path() + QStringLiteral("earlier.ruv");
        // The earlier test is saved and reopened, so a file-backed test is on screen when the run
        // starts.
        MakeCloseTest(5);
        gTestParam.iSourceMode = 2;
        QVERIFY(SaveTestFile(path.toStdString()));
        // gDataSaved = 1 keeps the run from asking the save question first.
        gDataSaved = 1;
        frm.OpenHistroyFileClick(path);
        QCOMPARE(int(gDataSaved), 1);
        QVERIFY(frm.ActSaveAs->isEnabled());

        TDialogDriver driver;
        bool earlierShownDuringDialog = false;
        driver.When([] { return TestDialog() != nullptr; },
                    [&] {
                        // When the dialog opens, the earlier test must still be in memory and on
                        // screen.
                        earlierShownDuringDialog = gDataValid == 1 && !frm.Results().IsEmpty(TResultModel::ChanEdit("G", 1));
                        TestDialog()->BtnTest->click();
                    });
        CancelDuring(driver, [] { return gRxState == rsTravel; });
        frm.ActTest->trigger();

        QVERIFY(earlierShownDuringDialog);  // a saved test stays on screen until the acquisition
        QCOMPARE(int(gDataValid), 0);
        QVERIFY(!frm.ActSaveAs->isEnabled());
        QVERIFY(frm.Results().IsEmpty(TResultModel::ChanEdit("G", 1)));
        // The cancelled run leaves neither the earlier test nor a partial one. The caption
        // switches to a new test, while the voltage curve stays in its buffer.
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - 新建试验"));
        QCOMPARE(gVoltData.size(), std::size_t(5004));  // what came stays
    }

    void noBreakStateReplyEndsTheRunQuietly()
    {
        TSessionOptions options;
        // The 0x71 reply is cut, so the break-state wait can end only by timing out.
        options.faults = {{TFault::TKind::Cut, 0x71, 0, 0}};
        TInstrumentRig rig(options);
        TFastClock clock;
        TDialogDriver driver;
        bool dialogShown = false;
        // The fast clock starts only once the wait is under way, so the steps before it run at
        // normal pace.
        driver.When([] { return gRxState == rsBreakState && gWaitReply == 1 && Progress(); }, [&] { clock.Start(); });
        CancelTestDialog(driver, dialogShown);
        rig.Frm().ActTest->trigger();

        QVERIFY(!dialogShown);
        QVERIFY(recorder->Messages().empty());
        QVERIFY(Progress() == nullptr);
        QVERIFY(rig.Frm().ActTest->isEnabled());
        // The 0x70 frame is the last one sent; the run ended without sending anything after it.
        QCOMPARE(rig.LastFrameTaken(), (TByteBuffer{0x70, 0x00, 0x70}));
    }

    void hangUpDuringTheChannelFetch()
    {
        TSessionOptions options;
        // The line hangs up after 1000 travel bytes.
        options.faults = {{TFault::TKind::HangUp, 'J', 1000}};
        TInstrumentRig rig(options);
        TFrmMain& frm = rig.Frm();
        TDialogDriver driver;
        PressTestWhenReady(driver);
        frm.ActTest->trigger();

        QVERIFY(rig.Instrument().HungUp());
        QCOMPARE(recorder->Messages().size(), std::size_t{1});  // the lost link
        QVERIFY(Progress() == nullptr);
        QVERIFY(!frm.PortOpen());
        QCOMPARE(frm.StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QVERIFY(!frm.ActTest->isEnabled());  // no line, no test
        QCOMPARE(gVoltData.size(), std::size_t(5004));
        QCOMPARE(gCurrData.size(), std::size_t(5004));
        // At most 1000 travel bytes remain, since bytes in flight at the hang-up may be lost.
        QVERIFY(gTravelData.size() <= 1000);
        QCOMPARE(int(gDataValid), 0);
    }

    void hangUpDuringTheBreakStateWaitEndsTheRun()
    {
        TSessionOptions options;
        options.faults = {{TFault::TKind::HangUp, 0x71, 0}};
        TInstrumentRig rig(options);
        TDialogDriver driver;
        bool dialogShown = false;
        CancelTestDialog(driver, dialogShown);
        rig.Frm().ActTest->trigger();

        QVERIFY(!dialogShown);
        QCOMPARE(recorder->Messages().size(), std::size_t{1});  // the lost link
        QCOMPARE(rig.Frm().StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QVERIFY(Progress() == nullptr);
    }

    // The line hangs up in each wait of a run while a test from a file is on screen: one message,
    // once the progress window went, the link shown as down, and what the message says was kept
    // (the test in memory before the test began; later only the file, the curves fetched so far
    // staying unshown in their buffers).
    void aLostLinkIsSaidOnceWithWhatWasKept_data()
    {
        QTest::addColumn<int>("wait");
        QTest::newRow("break states") << int(BreakStates);
        QTest::newRow("end of the test") << int(EndOfTest);
        QTest::newRow("travel curve") << int(TravelCurve);
        QTest::newRow("end command after cancel") << int(EndCommand);
    }
    void aLostLinkIsSaidOnceWithWhatWasKept()
    {
        QFETCH(int, wait);
        TSessionOptions options;
        if (wait == BreakStates) options.faults = {{TFault::TKind::HangUp, 0x71, 0}};
        if (wait == EndOfTest) {
            // The 'i' reply is held from its first byte until the driver calls Release, so the
            // hang-up lands inside the end-of-test wait.
            options.holds = {{'i', 0}};
            options.faults = {{TFault::TKind::HangUp, 'i', 0}};
        }
        if (wait == TravelCurve) options.faults = {{TFault::TKind::HangUp, 'J', 1000}};
        if (wait == EndCommand) {
            options.instrument.operationTimeScale = 100.0;  // no end of the test before the cancel
            // The hang-up is keyed to 0x94, which arrives only after the cancel during the
            // end-of-test wait.
            options.faults = {{TFault::TKind::HangUp, 0x94, 0}};
        }
        TInstrumentRig rig(options);
        TFrmMain& frm = rig.Frm();
        const QString path = folder->Path() + QStringLiteral("earlier.ruv");
        MakeCloseTest(5);
        gTestParam.iSourceMode = 2;
        QVERIFY(SaveTestFile(path.toStdString()));
        const QByteArray file = FileBytes(path);
        gDataSaved = 1;
        frm.OpenHistroyFileClick(path);

        TMessageLog log;
        TSlowClock clock;  // the end command's acknowledgement is awaited 1 s: the hang-up falls inside
        TDialogDriver driver;
        bool dialogShown = false;
        if (wait == BreakStates)
            CancelTestDialog(driver, dialogShown);
        else
            PressTestWhenReady(driver);
        if (wait == EndOfTest)
            driver.When([] { return Progress() && gRxState == rsTestDone && gWaitReply == 1; }, [&] { rig.Instrument().Release(); });
        if (wait == EndCommand)
            driver.When([] { return Progress() && gRxState == rsTestDone && gWaitReply == 1; },
                        [&] {
                            clock.Start();
                            Progress()->BtnCancel->click();
                        });
        frm.ActTest->trigger();

        // In the BreakStates case, the run ends before the dialog, so the driver's handler never
        // fires and Finished is false.
        QCOMPARE(driver.Finished(), wait != BreakStates);
        QVERIFY(!dialogShown);
        const std::string kept = wait == BreakStates
                                     ? "测试尚未开始，内存中的测试数据没有改动。"
                                     : "本次测试的数据没有全部读取，没有显示，也没有保存；已保存的测试文件不受影响。";
        // Exactly one line is logged, naming what was kept: the unchanged test in memory in the
        // first case, and only the file afterwards.
        QCOMPARE(log.Lines(), std::vector<std::string>{LinkLostLine(kept)});
        QVERIFY(rig.Instrument().HungUp());
        QCOMPARE(frm.StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QVERIFY(Progress() == nullptr);
        QVERIFY(!frm.ActTest->isEnabled());
        QCOMPARE(FileBytes(path), file);
        QCOMPARE(int(gDataValid), wait == BreakStates ? 1 : 0);
        QCOMPARE(frm.Results().IsEmpty(TResultModel::ChanEdit("G", 1)), wait != BreakStates);
        // Voltage is fetched only in the travel-curve case, before the hang-up. It stays at 5004
        // bytes there, and at 5004 from the file in the BreakStates case. In the two end-of-test
        // cases, no curve has come yet, so the buffer is empty.
        QCOMPARE(gVoltData.size(), wait == BreakStates ? std::size_t(5004) : wait == TravelCurve ? std::size_t(5004) : std::size_t(0));
        if (wait == EndCommand) QCOMPARE(rig.LastFrameTaken(), (TByteBuffer{0x93, 0x00, 0x93}));
    }

    // The operator did not keep the unsaved test, and the line went down during the acquisition: the
    // screen is empty and the caption names no test that is gone.
    void aLostLinkAfterADeclinedSaveShowsANewTest()
    {
        TSessionOptions options;
        options.faults = {{TFault::TKind::HangUp, 'J', 1000}};
        TInstrumentRig rig(options);
        TFrmMain& frm = rig.Frm();
        MakeCloseTest(5);
        gTestParam.iSourceMode = 2;
        frm.UpdateCaption();
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
        // The save question gets No, so the unsaved test is dropped before the acquisition.
        recorder->QueueAnswer(TMsgResult::No);
        TDialogDriver driver;
        PressTestWhenReady(driver);
        frm.ActTest->trigger();

        QVERIFY(driver.Finished());
        QVERIFY(rig.Instrument().HungUp());
        QCOMPARE(int(gDataValid), 0);
        QVERIFY(frm.Results().IsEmpty(TResultModel::ChanEdit("G", 1)));
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - 新建试验"));
    }

    void noPortNoParameterFrame()
    {
        // This window is not built through the rig, so no port is open, and recorder->Clear drops
        // anything logged while it was built.
        TFrmMain frm;  // the port of the test folder cannot be opened
        recorder->Clear();
        // ActTest is disabled without a port, so the run is started through TTestRun directly.
        TTestRun(frm).ActTestExecute();
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        QCOMPARE(recorder->Messages()[0].text, std::string("发送参数失败！"));
        QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Error);
        QVERIFY(TestDialog() == nullptr);
        QVERIFY(!frm.ActTest->isEnabled());  // offered again only with an open port
    }

    void unsavedTestIsOfferedAndClearedFirst()
    {
        TInstrumentRig rig;
        TFrmMain& frm = rig.Frm();
        MakeCloseTest(5);
        // The file actions are updated so the window knows an unsaved test is in memory.
        frm.UpdateFileActions();
        recorder->QueueAnswer(TMsgResult::No);
        TDialogDriver driver;
        bool clearedBeforeDialog = false;
        driver.When([] { return TestDialog() != nullptr; }, [&] {
            // A No answer must clear the memory before the test-control dialog opens.
            clearedBeforeDialog = gDataValid == 0 && gVoltData.empty();
            TestDialog()->BtnCancel->click();
        });
        frm.ActTest->trigger();

        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        QCOMPARE(recorder->Messages()[0].text, std::string("要保存当前的测试数据吗？"));
        QVERIFY(clearedBeforeDialog);
    }

    void unsavedTestTheOperatorWantedKeptStopsTheRun()
    {
        TInstrumentRig rig;
        TFrmMain& frm = rig.Frm();
        MakeCloseTest(5);
        frm.UpdateFileActions();
        recorder->QueueAnswer(TMsgResult::Yes);
        // An empty path from the chooser cancels the save. The kept test stays unsaved, and no
        // frame reaches the instrument.
        frm.SetFileChooser([](const TFileDialogRequest&) { return QString(); });  // the save is cancelled
        frm.ActTest->trigger();

        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(int(gDataSaved), 0);
        QCOMPARE(gVoltData.size(), std::size_t(5004));
        QVERIFY(rig.FramesTaken().empty());  // nothing was sent
        QVERIFY(frm.ActTest->isEnabled());
    }

    // A signal while the save question is open: the question gets its safe answer, the test in
    // memory is set aside, and no test starts on the instrument while the program closes.
    void aSignalDuringTheSaveQuestionStartsNoTest()
    {
        TInstrumentRig rig;
        TFrmMain& frm = rig.Frm();
        MakeCloseTest(5);
        frm.UpdateFileActions();
        // TScopedMessageHandler restores the previous message handler when the slot ends.
        TScopedMessageHandler keepRecorder;
        SetMessageHandler([&frm](const TMessage&) {
            // The close begins while the save question is open, and the unsaved test is set aside
            // before the question returns No.
            frm.BeginUnattendedClose();
            frm.SetAsideUnattended();
            return TMsgResult::No;  // the box rejected
        });
        TDialogDriver driver;
        bool dialogShown = false;
        CancelTestDialog(driver, dialogShown);
        frm.ActTest->trigger();

        QVERIFY(!dialogShown);
        QVERIFY(rig.FramesTaken().empty());  // nothing was sent
        QCOMPARE(int(gDataSaved), 1);        // set aside
        // The set-aside test is written once, under the 测试记录 folder, matching the 未保存数据_*.ruv
        // pattern.
        QCOMPARE(QDir(folder->Path() + QStringLiteral("测试记录")).entryList({QStringLiteral("未保存数据_*.ruv")}).size(), 1);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(TestRunTest)
#include "TestRunTest.moc"
