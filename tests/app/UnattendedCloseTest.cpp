// Closing by a signal, with the stand-in instrument on a pseudo-terminal: the signals are taken once
// for the whole test program, as main takes them, and real signals are sent to it. A run on the
// instrument is stopped and its source switched off, an acquisition ended, before the port closes;
// nothing new starts or opens after the signal; a window that refuses to close cannot keep the
// program; both rules of the close go by the signals' arrival, however long the main thread was busy;
// a closed standard error does not kill the close, and nothing is said there before the windows were
// asked to close; the waits the close ends say nothing of a lost link; the thread that takes the
// signals never blocks on their pipe, which stays out of the programs started, and those programs
// take the signals. The last resort, which ends the process without the main thread, is tried on a
// program of its own (LastResortTest).
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSessionManager>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <csignal>
#include <set>
#include <string>
#include <thread>

#include "app/CloseOnSignal.h"
#include "app/ProgramEnd.h"
#include "core/Settings.h"
#include "core/UDataCenter.h"
#include "dialogs/DialogDriver.h"
#include "dialogs/InstrumentDialogs.h"
#include "dialogs/InstrumentRig.h"
#include "dialogs/UDlgGetRecord.h"
#include "dialogs/UDlgVoltageCheck.h"
#include "dialogs/UTest.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "PseudoTerminal.h"
#include "QtChecks.h"
#include "platform/CloseRequest.h"
#include "platform/shell/ShellOpen.h"
#include "reports/UDlgPreview.h"
#include "reports/UReportActions.h"
#include "ScopedMessageHandler.h"
#include "ui/StandardErrorCapture.h"
#include "ui/UMain.h"
#include "ui/UMessageBox.h"
#include "ui/UProcess.h"
#include "ui/UUnattendedClose.h"
#include "ui/WindowTestCase.h"

extern char** environ;

namespace {

constexpr const char* kLinkLost = "与测试仪的联机已断开";

TFrmTest* TestDialog() { return TDialogDriver::Showing<TFrmTest>(); }

// The sockets the process has open, by the targets of its descriptors ("socket:[1234]").
std::set<std::string> OpenSockets(const QString& process = QStringLiteral("self"))
{
    std::set<std::string> sockets;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(process));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.contains(QStringLiteral("socket:"))) sockets.insert(target.mid(target.indexOf(QStringLiteral("socket:"))).toStdString());
    }
    return sockets;
}

// The descriptors of the process that are these sockets.
std::vector<int> DescriptorsOf(const std::set<std::string>& sockets)
{
    std::vector<int> found;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (sockets.count(target.mid(target.indexOf(QStringLiteral("socket:"))).toStdString())) found.push_back(fd.toInt());
    }
    return found;
}

using namespace std::chrono_literals;

// SIGTERM to the process from a thread of its own: at once, then Gap later again when Gap is given.
// The main thread may be busy meanwhile.
std::thread SendSigterm(std::chrono::milliseconds gap = 0ms, bool twice = false)
{
    return std::thread([gap, twice] {
        ::kill(::getpid(), SIGTERM);
        if (!twice) return;
        std::this_thread::sleep_for(gap);
        ::kill(::getpid(), SIGTERM);
    });
}

// A window that does Closing when asked to close, then closes.
class TClosingWith : public QDialog {
public:
    TClosingWith(QWidget* parent, std::function<void()> closing) : QDialog(parent), FClosing(std::move(closing)) {}
    void reject() override
    {
        FClosing();
        QDialog::reject();
    }

private:
    std::function<void()> FClosing;
};

// A window that never closes; it counts how often it was asked.
class TRefusing : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override { ++Asked; }
    int Asked = 0;
};

int Occurrences(const QString& text, const char* what) { return int(text.count(QString::fromUtf8(what))); }

// The mask of blocked signals in a /proc/PID/status listing (hexadecimal), empty while it has none.
QString BlockedSignals(const QString& listing)
{
    QFile file(listing);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("SigBlk:")) return QString::fromLatin1(line.mid(7).trimmed());
    return {};
}

// SIGTERM to the process, once the program has taken it: from then on the close request stands, as
// it does for the operator's next click once the signal has arrived.
[[nodiscard]] bool SignalTaken()
{
    ::kill(::getpid(), SIGTERM);
    for (int looks = 0; looks < 5000 && !CloseRequested(); ++looks) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    VERIFY2_OR_FALSE(CloseRequested(), "the signal was not taken within five seconds");
    return true;
}

}  // namespace

class UnattendedCloseTest : public TWindowTestCase {
    Q_OBJECT

    // What the close did, as the program's main() would have it happen.
    struct TEnding {
        int quits = 0;
        int endsNow = 0;
        bool endedBySignal = false;  // the end came while a signal was being handled
    };

    QPointer<TUnattendedClose> FClose;  // the close of the test running now
    bool FInSignal = false;
    int FSignalsHandled = 0;
    std::set<std::string> FSignalSockets;

    // A close for the window, whose ending is recorded; EndNow also lets the windows left go, as the
    // end of the process would.
    std::unique_ptr<TUnattendedClose> CloseFor(TFrmMain& frm, TEnding& ending)
    {
        ForgetTerminationSignals();  // each test closes anew
        auto close = std::make_unique<TUnattendedClose>(frm, mainThread, 0);
        close->Quit = [&ending] { ++ending.quits; };
        close->EndNow = [this, &ending] {
            ++ending.endsNow;
            ending.endedBySignal = FInSignal;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        };
        FClose = close.get();
        return close;
    }

    // On Driver: SIGTERM once Window shows (Then runs with it), and when Twice another one a second
    // and a tenth after the first was handled: signals closer together are one (Ctrl+C through
    // scripts/run).
    void SignalWhenShown(TDialogDriver& driver, const QWidget& window, bool twice, std::function<void()> then = {})
    {
        auto handledBefore = std::make_shared<int>(0);
        driver.When([&window] { return window.isVisible(); }, [this, handledBefore, then] {
            *handledBefore = FSignalsHandled;
            ::kill(::getpid(), SIGTERM);
            if (then) then();
        });
        if (!twice) return;
        driver.When([this, handledBefore] { return FSignalsHandled > *handledBefore; }, [] {
            QTest::qWait(static_cast<int>(TUnattendedClose::kSameRequest.count()) + 100);
            ::kill(::getpid(), SIGTERM);
        });
    }

    // A run of kind Kind through the test command: the run started in the test-control dialog, then
    // SIGTERM (and, as Ctrl+C through scripts/run, SIGINT at once after it). The frames the
    // instrument took after the start, the test stopped, the run over.
    [[nodiscard]] bool SignalDuringARun(TInstrumentRig& rig, TEnding& ending, const TByteBuffer& stop, QString& said)
    {
        const auto close = CloseFor(rig.Frm(), ending);
        TDialogDriver driver;
        driver.When([] { return TestDialog() && TestDialog()->BtnTest->isEnabled(); },
                    [] { TestDialog()->BtnTest->click(); });
        driver.When([&] { return TestDialog() && TestDialog()->Running() == 1 && rig.LastFrameTaken() == TByteBuffer{0x60, 0x00, 0x60}; },
                    [] {
                        ::kill(::getpid(), SIGTERM);
                        ::kill(::getpid(), SIGINT);
                    });
        {
            TStandardErrorCapture standardError;
            VERIFY_OR_FALSE(standardError.Capturing());
            rig.Frm().ActTest->trigger();
            TRY_VERIFY_OR_FALSE(ending.quits == 1);
            said = standardError.Text();
        }
        VERIFY_OR_FALSE(driver.Finished());
        COMPARE_OR_FALSE(ending.endsNow, 0);
        VERIFY_OR_FALSE(!rig.Frm().PortOpen());
        VERIFY_OR_FALSE(!rig.Frm().isVisible());
        // The stop, then the source switched off, both taken by the instrument before the line went.
        TRY_COMPARE_OR_FALSE(rig.LastFrameTaken(), (TByteBuffer{0x1E, 0x01, 0x00, 0x1F}));
        const std::vector<TByteBuffer> frames = rig.FramesTaken();
        COMPARE_OR_FALSE(frames.at(frames.size() - 2), stop);
        return true;
    }

public:
    // Before the application and Qt Test's own threads, as main holds the signals before anything.
    static void initMain() { HoldTerminationSignals(); }

private slots:
    void initTestCase()
    {
        SetMainThread(&mainThread);
        const std::set<std::string> before = OpenSockets();
        // As main has it; the last resort far off, since this program goes on after each close.
        TLastResort lastResort = ProgramLastResort();
        lastResort.afterFirst = lastResort.afterSecond = std::chrono::hours(1);
        CloseOnTerminationSignals(
            [this](std::chrono::steady_clock::time_point arrival) {
                ++FSignalsHandled;
                if (!FClose) return;
                FInSignal = true;
                FClose->Request(arrival);
                FInSignal = false;
            },
            lastResort);
        for (const std::string& socket : OpenSockets())
            if (!before.count(socket)) FSignalSockets.insert(socket);
    }
    // A low-voltage or mechanical-life run in progress: the instrument operates the breaker until it
    // is told to stop, so the stop and the source-off go out before the port closes.
    void aRunOnTheInstrumentIsStoppedBeforeThePortCloses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<TByteBuffer>("stop");
        QTest::newRow("low-voltage run") << 1 << TByteBuffer{0x61, 0x00, 0x61};
        QTest::newRow("mechanical-life run") << 2 << TByteBuffer{0x52, 0x00, 0x52};
    }
    void aRunOnTheInstrumentIsStoppedBeforeThePortCloses()
    {
        QFETCH(int, kind);
        QFETCH(TByteBuffer, stop);
        TScopedMessageHandler keepRecorder;
        TSessionOptions options;
        options.instrument.progressInterval = std::chrono::milliseconds(200);
        TInstrumentRig rig(options, [kind](TTestParam& p) {
            p.iTestMode = static_cast<std::uint8_t>(kind);
            p.iM1AutoMode = 1;
        });
        TEnding ending;
        QString said;
        QVERIFY(SignalDuringARun(rig, ending, stop, said));
        QVERIFY2(!said.contains(QString::fromUtf8(kLinkLost)), qPrintable(said));
        QVERIFY(recorder->Messages().empty());
    }

    // Waiting for the end of the test or for a curve, the acquisition ends as its Cancel does: the
    // instrument is told to end the test.
    void anAcquisitionIsEndedBeforeThePortCloses_data()
    {
        QTest::addColumn<bool>("duringACurve");
        QTest::newRow("waiting for the end of the test") << false;
        QTest::newRow("while the travel curve comes") << true;
    }
    void anAcquisitionIsEndedBeforeThePortCloses()
    {
        QFETCH(bool, duringACurve);
        TScopedMessageHandler keepRecorder;
        TSessionOptions options;
        if (duringACurve)
            options.holds = {{'J', 1000}};
        else
            options.instrument.operationTimeScale = 100.0;  // the breaker takes its time: 50 s
        TInstrumentRig rig(options);
        const auto release = qScopeGuard([&] { rig.Instrument().Release(); });  // a held reply would hold the stand-in's end
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TDialogDriver driver;
        driver.When([] { return TestDialog() && TestDialog()->BtnTest->isEnabled(); },
                    [] { TestDialog()->BtnTest->click(); });
        driver.When([&] { return duringACurve ? gRxState == rsTravel && gRxCount >= 1000 : gRxState == rsTestDone; },
                    [] { ::kill(::getpid(), SIGTERM); });
        QString said;
        {
            TStandardErrorCapture standardError;
            QVERIFY(standardError.Capturing());
            rig.Frm().ActTest->trigger();
            QTRY_COMPARE(ending.quits, 1);
            said = standardError.Text();
        }
        QVERIFY(driver.Finished());
        QCOMPARE(ending.endsNow, 0);
        QVERIFY(!rig.Frm().PortOpen());
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x93, 0x00, 0x93}));
        QVERIFY2(!said.contains(QString::fromUtf8(kLinkLost)), qPrintable(said));
        QCOMPARE(int(gDataValid), 0);
    }

    // The preview open, and over it a record transfer in progress, which closes only once its
    // transfer has stopped: the transfer is cancelled, both windows close and the program ends.
    void aTransferInProgressAndThePreviewDoNotKeepTheProgram()
    {
        TScopedMessageHandler keepRecorder;
        TSessionOptions options;
        options.holds = {{'M', 100}};
        TInstrumentRig rig(options);
        const auto release = qScopeGuard([&] { rig.Instrument().Release(); });  // a held reply would hold the stand-in's end
        InstallInstrumentDialogs(rig.Frm());
        InstallPrintReport(rig.Frm());
        MakeCloseTest(5);  // a test from a file: the preview has a report to show, the upload asks nothing
        gDataSaved = 1;
        rig.Frm().UpdateFileActions();
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TDialogDriver driver;
        driver.When([] { return TDialogDriver::Showing<TFrmPreview>() != nullptr; },
                    [&] {
                        // From a timer of its own: the driver's steps go on inside the dialog's loop.
                        QTimer::singleShot(0, &rig.Frm(), [&] { rig.Frm().ActUpTestRecord->trigger(); });
                    });
        driver.When([] { return TDialogDriver::Showing<TFrmGetRecordData>() != nullptr; },
                    [] {
                        TFrmGetRecordData* dialog = TDialogDriver::Showing<TFrmGetRecordData>();
                        dialog->EdtRecord->setText(QStringLiteral("1"));
                        QTimer::singleShot(0, dialog, [dialog] { dialog->BtnTest->click(); });  // the transfer waits
                    });
        driver.When([] { return gRxState == 26 && gRxCount == 100; }, [] { ::kill(::getpid(), SIGHUP); });
        QString said;
        {
            TStandardErrorCapture standardError;
            QVERIFY(standardError.Capturing());
            rig.Frm().ActPrintView->trigger();
            QTRY_COMPARE(ending.quits, 1);
            said = standardError.Text();
        }
        QVERIFY(driver.Finished());
        QCOMPARE(ending.endsNow, 0);
        QVERIFY(!TDialogDriver::Showing<TFrmPreview>());
        QVERIFY(!TDialogDriver::Showing<TFrmGetRecordData>());
        QVERIFY(!rig.Frm().PortOpen());
        QVERIFY2(!said.contains(QString::fromUtf8(kLinkLost)), qPrintable(said));
        QVERIFY(QDir(folder->Path() + QStringLiteral("测试记录")).entryList(QDir::Files).isEmpty());
    }

    // More was written than the line holds, so most of it still waits in the writer's queue when
    // the window closes: all of it goes out before the port closes.
    void everythingQueuedGoesOutBeforeThePortCloses()
    {
        TScopedMessageHandler keepRecorder;
        TPseudoTerminal line;
        TUiTestFolder::UsePort(QString::fromStdString(line.SlavePath()));
        TFrmMain frm;
        QVERIFY(frm.PortOpen());
        TByteBuffer sent;
        for (int block = 0; block < 64; ++block) {
            const TByteBuffer bytes(4000, static_cast<std::uint8_t>(block));
            QVERIFY(frm.Comm().WriteCommData(bytes.data(), static_cast<std::uint16_t>(bytes.size())));
            sent.insert(sent.end(), bytes.begin(), bytes.end());
        }
        TByteBuffer received(sent.size());
        std::size_t got = 0;
        std::thread instrument([&] {
            while (got < received.size()) {
                pollfd readable{line.MasterFd(), POLLIN, 0};
                if (::poll(&readable, 1, 60000) <= 0) break;  // only a guard against a hang
                const ssize_t n = ::read(line.MasterFd(), received.data() + got, received.size() - got);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
        });
        frm.CloseUnattended();
        instrument.join();
        QVERIFY(!frm.PortOpen());
        QCOMPARE(got, sent.size());
        QVERIFY(received == sent);
    }

    // A window that never closes: after the windows had their time, or at once on a second signal a
    // second or more after the first, the program ends all the same, its test and settings kept.
    void aWindowThatRefusesToCloseDoesNotKeepTheProgram_data()
    {
        QTest::addColumn<bool>("secondSignal");
        QTest::newRow("the windows' time runs out") << false;
        QTest::newRow("a second signal") << true;
    }
    void aWindowThatRefusesToCloseDoesNotKeepTheProgram()
    {
        QFETCH(bool, secondSignal);
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        MakeCloseTest(5);
        gDataValid = 1;
        gDataSaved = 0;
        gTestParam.iM3TestTime = 37;  // a setting changed since the start, to be saved at the end
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);

        TRefusing refusing(&rig.Frm());
        // Only a guard against a close that does not end: six times the five seconds the windows have.
        bool gaveUp = false;
        QTimer guard;
        guard.setSingleShot(true);
        guard.setInterval(30s);
        connect(&guard, &QTimer::timeout, &refusing, [&] {
            gaveUp = true;
            refusing.done(QDialog::Rejected);
        });
        TDialogDriver driver;
        SignalWhenShown(driver, refusing, secondSignal, [&guard] { guard.start(); });
        QString said;
        {
            TStandardErrorCapture standardError;
            QVERIFY(standardError.Capturing());
            refusing.exec();
            said = standardError.Text();
        }
        QVERIFY2(!gaveUp, "the program did not end while a window refused to close");
        QVERIFY(driver.Finished());
        QCOMPARE(ending.endsNow, 1);
        QCOMPARE(ending.quits, 0);
        QCOMPARE(ending.endedBySignal, secondSignal);
        QVERIFY(!rig.Frm().PortOpen());
        const QStringList kept = QDir(folder->Path() + QStringLiteral("测试记录")).entryList({QStringLiteral("未保存数据_*.ruv")});
        QCOMPARE(kept.size(), 1);
        QVERIFY2(said.contains(QStringLiteral("未保存的测试数据已存入：")), qPrintable(said));
        gTestParam = DefaultTestParam();
        LoadSettings();
        QCOMPARE(int(gTestParam.iM3TestTime), 37);
    }

    // Whether two signals are one request goes by when they arrived, however busy the main thread
    // was: Ctrl+C through scripts/run sends two a few milliseconds apart, one even if the main thread
    // reads the second a second and a half later (a window slow to close); two a second and a half
    // apart are two, even if the main thread, blocked meanwhile, reads them together.
    void twoSignalsAreJudgedByTheirArrival_data()
    {
        QTest::addColumn<int>("gapMs");      // between the signals
        QTest::addColumn<int>("blockedMs");  // the main thread blocked as they come
        QTest::addColumn<int>("closingMs");  // the main thread kept by the window as it closes
        QTest::addColumn<bool>("two");
        QTest::newRow("20 ms apart, read 1.5 s apart") << 20 << 0 << 1500 << false;
        QTest::newRow("1.5 s apart, read together") << 1500 << 2000 << 0 << true;
    }
    void twoSignalsAreJudgedByTheirArrival()
    {
        QFETCH(int, gapMs);
        QFETCH(int, blockedMs);
        QFETCH(int, closingMs);
        QFETCH(bool, two);
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TClosingWith window(&rig.Frm(), [closingMs] { std::this_thread::sleep_for(std::chrono::milliseconds(closingMs)); });
        std::thread sender;
        TDialogDriver driver;
        driver.When([&] { return window.isVisible(); }, [&] {
            sender = SendSigterm(std::chrono::milliseconds(gapMs), true);
            std::this_thread::sleep_for(std::chrono::milliseconds(blockedMs));
        });
        window.exec();
        if (sender.joinable()) sender.join();
        QVERIFY(driver.Finished());
        QTRY_COMPARE(ending.quits + ending.endsNow, 1);
        QCOMPARE(ending.endsNow, two ? 1 : 0);
    }

    // The windows' five seconds count from the signal's arrival: a main thread that was blocked past
    // them ends the program at its first look, without giving the windows their time anew.
    void theWindowsTimeCountsFromTheSignalsArrival()
    {
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TRefusing refusing(&rig.Frm());
        std::thread signal;
        TDialogDriver driver;
        driver.When([&] { return refusing.isVisible(); }, [&] {
            signal = SendSigterm();
            std::this_thread::sleep_for(5500ms);  // the five seconds, and a half
        });
        refusing.exec();  // EndNow rejects it for good
        if (signal.joinable()) signal.join();
        QVERIFY(driver.Finished());
        QCOMPARE(ending.endsNow, 1);
        QCOMPARE(ending.quits, 0);
        QCOMPARE(refusing.Asked, 1);  // at the request only
    }

    // After the signal nothing of a run starts on the instrument, however the operator's click and
    // the signal met (the click handled before the signal's turn, its pause running as the signal
    // came): neither the source switched on by 开启 nor the test started by 测试. The run then ends
    // as its dialog's cancel does, the source switched off.
    void nothingStartsOnTheInstrumentAfterTheSignal_data()
    {
        QTest::addColumn<int>("sourceMode");
        QTest::addColumn<bool>("sourceButton");
        QTest::addColumn<TByteBuffer>("never");
        QTest::newRow("开启") << 1 << true << TByteBuffer{0x1E, 0x01, 0x01, 0x20};
        QTest::newRow("测试") << 2 << false << TByteBuffer{0x60, 0x00, 0x60};
    }
    void nothingStartsOnTheInstrumentAfterTheSignal()
    {
        QFETCH(int, sourceMode);
        QFETCH(bool, sourceButton);
        QFETCH(TByteBuffer, never);
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig({}, [sourceMode](TTestParam& p) { p.iSourceMode = static_cast<std::uint8_t>(sourceMode); });
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TDialogDriver driver;
        driver.When([sourceButton] { return TestDialog() && (sourceButton ? TestDialog()->BtnStart : TestDialog()->BtnTest)->isEnabled(); },
                    [sourceButton] {
                        if (!SignalTaken()) return;
                        (sourceButton ? TestDialog()->BtnStart : TestDialog()->BtnTest)->click();
                    });
        rig.Frm().ActTest->trigger();
        QTRY_COMPARE(ending.quits, 1);
        QVERIFY(driver.Finished());
        const std::vector<TByteBuffer> frames = rig.FramesTaken();
        QVERIFY(std::find(frames.begin(), frames.end(), never) == frames.end());
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x1E, 0x01, 0x00, 0x1F}));
    }

    // A signal before the run's first frame, in its pause after the set-up went out, or during the
    // break-state wait: nothing more of the run is sent, and neither the wait nor the test-control
    // dialog opens anew.
    void nothingOfTheRunOpensAfterTheSignal_data()
    {
        QTest::addColumn<int>("when");
        QTest::addColumn<int>("framesSent");
        QTest::newRow("before the set-up goes out") << 0 << 0;
        QTest::newRow("in the pause after the set-up") << 1 << 1;
        QTest::newRow("while the break states are asked") << 2 << 2;
    }
    void nothingOfTheRunOpensAfterTheSignal()
    {
        QFETCH(int, when);
        QFETCH(int, framesSent);
        TScopedMessageHandler keepRecorder;
        TSessionOptions options;
        if (when == 2) options.holds = {{'q', 1}};  // the break states wait: the signal comes during their wait
        TInstrumentRig rig(options);
        const auto release = qScopeGuard([&] { rig.Instrument().Release(); });
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        bool progressShown = false;
        bool dialogShown = false;
        TDialogDriver driver;
        if (when == 2)
            driver.When([] { return TDialogDriver::Showing<TFrmProcess>() != nullptr; }, [] { ::kill(::getpid(), SIGTERM); });
        else
            driver.When([] { return TDialogDriver::Showing<TFrmProcess>() != nullptr; }, [&] { progressShown = true; });
        driver.When([] { return TestDialog() != nullptr; }, [&] { dialogShown = true; });
        if (when == 0) QVERIFY(SignalTaken());
        // The main thread sleeps after the set-up: the signal comes from here once the stand-in has it.
        std::thread afterTheSetUp([&] {
            if (when != 1) return;
            for (int i = 0; i < 3000 && rig.FramesTaken().empty(); ++i) std::this_thread::sleep_for(1ms);
            ::kill(::getpid(), SIGTERM);
        });
        rig.Frm().ActTest->trigger();
        afterTheSetUp.join();
        QTRY_COMPARE(ending.quits, 1);
        QVERIFY(!dialogShown);
        QVERIFY(!progressShown);
        QCOMPARE(int(rig.FramesTaken().size()), framesSent);
    }

    // Nothing else starts either once the signal came: no calibration of the voltage, and no program
    // for an export that was being written (the export's file itself is kept). Without the signal
    // both go ahead.
    void noCalibrationAndNoOpenerAfterTheSignal()
    {
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        QStringList opened;
        const TShellOpener previousOpener = SetShellOpener([&opened](const QString& path) { opened << path; });
        const auto putBack = qScopeGuard([&] { SetShellOpener(previousOpener); });
        TFrmVoltageCheck calibration(rig.Frm());
        for (bool signalled : {true, false}) {
            ForgetTerminationSignals();
            if (signalled) QVERIFY(SignalTaken());
            calibration.BtnOkClick();
            ShellOpen(QStringLiteral("/tmp/报表.docx"));
            QCOMPARE(calibration.Busy(), !signalled);
            QCOMPARE(opened.size(), signalled ? 0 : 1);
        }
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x90, 0x00, 0x90}));
        QTRY_VERIFY(!calibration.Busy());
    }

    // Standard error whose reader has gone (scripts/run piped into tee, both ended by Ctrl+C): what
    // the close says there is lost, and the close goes on: the test set aside, the port closed.
    void aClosedStandardErrorDoesNotKillTheClose()
    {
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        MakeCloseTest(5);  // a test in memory and in no file
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        int ends[2] = {-1, -1};
        QCOMPARE(::pipe(ends), 0);
        ::close(ends[0]);
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        QVERIFY(saved >= 0);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
        ::kill(::getpid(), SIGTERM);
        const bool quit = QTest::qWaitFor([&] { return ending.quits == 1; }, 30000);
        std::fflush(stderr);
        std::clearerr(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        QVERIFY(quit);
        QVERIFY(!rig.Frm().PortOpen());
        QCOMPARE(QDir(folder->Path() + QStringLiteral("测试记录")).entryList({QStringLiteral("未保存数据_*.ruv")}).size(), 1);
    }

    // The windows are asked to close (a run's stop goes out) before anything is said on standard
    // error, which may have gone; the unsaved test is set aside and said after.
    void theWindowsAreAskedBeforeAnythingIsSaid()
    {
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        MakeCloseTest(5);  // a test in memory and in no file
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TStandardErrorCapture standardError;
        QVERIFY(standardError.Capturing());
        QString saidWhenAsked = QStringLiteral("(never asked)");
        TClosingWith window(&rig.Frm(), [&] { saidWhenAsked = standardError.Text(); });
        window.show();
        ::kill(::getpid(), SIGTERM);
        QTRY_COMPARE(ending.quits, 1);
        QCOMPARE(saidWhenAsked, QString());
        QCOMPARE(Occurrences(standardError.Text(), "未保存的测试数据已存入："), 1);
    }

    // The program's own message boxes: one given while the close runs (by a window as it closes) is
    // not shown to nobody but said on standard error, with its safe answer.
    void aMessageDuringTheCloseIsSaidOnStandardError()
    {
        TScopedMessageHandler keepRecorder;
        InstallMessageBoxHandler();
        TInstrumentRig rig;
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TMsgResult answer = TMsgResult::Yes;
        TClosingWith window(&rig.Frm(), [&] {
            answer = ShowMessage("是否做分闸操作！", kMsgCaption, TMsgIcon::Information, TMsgButtons::YesNo);
        });
        window.show();
        // Only a guard: a box shown to nobody would wait for good.
        bool shownToNobody = false;
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &guard, [&shownToNobody] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shownToNobody = true;
                box->reject();
            }
        });
        guard.start(30s);
        TStandardErrorCapture standardError;
        QVERIFY(standardError.Capturing());
        ::kill(::getpid(), SIGTERM);
        QTRY_COMPARE(ending.quits, 1);
        QVERIFY(!shownToNobody);
        QCOMPARE(answer, TMsgResult::No);
        QCOMPARE(Occurrences(standardError.Text(), "TavmeterV1.2: 是否做分闸操作！\n"), 1);
    }

    // A test that cannot be set aside (its folder is a file) is tried and said once per close,
    // whether the windows close or a second signal ends the program.
    void aTestThatCannotBeSetAsideIsSaidOnce_data()
    {
        QTest::addColumn<bool>("secondSignal");
        QTest::newRow("the windows close") << false;
        QTest::newRow("a second signal") << true;
    }
    void aTestThatCannotBeSetAsideIsSaidOnce()
    {
        QFETCH(bool, secondSignal);
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        MakeCloseTest(5);  // a test in memory and in no file
        QFile blocker(folder->Path() + QStringLiteral("测试记录"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TEnding ending;
        const auto close = CloseFor(rig.Frm(), ending);
        TStandardErrorCapture standardError;
        QVERIFY(standardError.Capturing());
        if (secondSignal) {
            TRefusing refusing(&rig.Frm());
            TDialogDriver driver;
            SignalWhenShown(driver, refusing, true);
            refusing.exec();
            QVERIFY(driver.Finished());
            QCOMPARE(ending.endsNow, 1);
        } else {
            ::kill(::getpid(), SIGTERM);
            QTRY_COMPARE(ending.quits, 1);
        }
        QVERIFY(!rig.Frm().PortOpen());
        QCOMPARE(Occurrences(standardError.Text(), "未保存的测试数据无法存入！"), 1);
    }

    // main's wiring: the close leaves the event loop even while a window that refuses to close is on
    // screen (a quit that first asks every window to close would be refused).
    void theProgramEndsThoughAWindowRefusesToClose()
    {
        TScopedMessageHandler keepRecorder;
        TInstrumentRig rig;
        ForgetTerminationSignals();
        TUnattendedClose close(rig.Frm(), mainThread, 1);
        WireProgramEnd(*qApp, rig.Frm(), close);
        int endsNow = 0;
        close.EndNow = [&endsNow] {  // the process's end, which this test program cannot take
            ++endsNow;
            QCoreApplication::exit(2);
        };
        FClose = &close;
        class TKeepsOpen : public QWidget {
        protected:
            void closeEvent(QCloseEvent* event) override { event->ignore(); }
        } keepsOpen;
        keepsOpen.show();
        rig.Frm().show();
        QTimer guard;  // only a guard against a hang
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &guard, [] { QCoreApplication::exit(1); });
        guard.start(30s);
        QTimer::singleShot(0, &guard, [] { ::kill(::getpid(), SIGTERM); });
        const int exitCode = QApplication::exec();
        guard.stop();
        QCOMPARE(exitCode, 0);
        QCOMPARE(endsNow, 0);
        QVERIFY(!rig.Frm().isVisible());
        QVERIFY(!rig.Frm().PortOpen());
    }

    // The end of the desktop session, as the session manager tells it through main's wiring: it may
    // still be cancelled, so the test is set aside, nothing is asked, and the window and the link stay
    // as they are.
    void theSessionsEndSetsTheTestAsideAndKeepsTheProgram()
    {
        TInstrumentRig rig;
        rig.Frm().show();
        MakeCloseTest(5);
        gDataValid = 1;
        gDataSaved = 0;
        rig.Frm().UpdateCaption();
        TUnattendedClose close(rig.Frm(), mainThread, 0);
        WireProgramEnd(*qApp, rig.Frm(), close);
        auto* session = qApp->findChild<QSessionManager*>();
        QVERIFY2(session, "the application has no session manager");
        emit qApp->commitDataRequest(*session);
        QCoreApplication::processEvents();
        const QStringList kept = QDir(folder->Path() + QStringLiteral("测试记录")).entryList({QStringLiteral("未保存数据_*.ruv")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(int(gDataSaved), 1);
        QCOMPARE(rig.Frm().windowTitle(), QStringLiteral("TavmeterV1.2 - ") + kept.first());
        QVERIFY(rig.Frm().isVisible());
        QVERIFY(rig.Frm().PortOpen());
        QVERIFY(recorder->Messages().empty());
    }

    // A burst of signals while nothing reads their pipe (no events handled meanwhile): the thread
    // that takes them never blocks on the full pipe, and each one still notes the close request.
    void theSignalThreadNeverBlocksOnAFullPipe()
    {
        const int handledBefore = FSignalsHandled;
        for (int signal = 1; signal <= 1000; ++signal) {  // far more than the pipe's buffer holds
            ForgetTerminationSignals();
            QVERIFY2(SignalTaken(), qPrintable(QStringLiteral("signal %1 of the burst").arg(signal)));
        }
        // What the burst left in the pipe is read without effect: no close was asked for.
        QTRY_VERIFY(FSignalsHandled > handledBefore);
    }

    // A program started while the signals are held (the calculator, the desktop's opener for an
    // export) gets them as the launcher gave this one: not blocked, so that they end it.
    void aStartedProgramTakesTheSignals()
    {
        QTemporaryFile status;
        QVERIFY(status.open());
        QProcess program;  // as the calculator is started
        program.setProgram(QStringLiteral("/bin/cat"));
        program.setArguments({QStringLiteral("/proc/self/status")});
        program.setStandardOutputFile(status.fileName());
        QVERIFY(program.startDetached());
        QString blocked;
        QTRY_VERIFY((blocked = BlockedSignals(status.fileName())).size() > 0);
        const qulonglong mask = blocked.toULongLong(nullptr, 16);
        for (int signal : {SIGHUP, SIGINT, SIGTERM})
            QVERIFY2(!(mask >> (signal - 1) & 1), qPrintable(QStringLiteral("signal %1 blocked: %2").arg(signal).arg(blocked)));
    }

    // The programs the exports open (the desktop's opener) do not get the signal pipe; the pipe does
    // not block.
    void theSignalPipeStaysOutOfStartedProgramsAndNeverBlocks()
    {
        QVERIFY(!FSignalSockets.empty());
        for (int fd : DescriptorsOf(FSignalSockets)) {
            QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
            QVERIFY(::fcntl(fd, F_GETFL) & O_NONBLOCK);
        }
        // A started program lists its own sockets.
        QTemporaryFile listing;
        QVERIFY(listing.open());
        const std::string script = "for f in /proc/$$/fd/*; do readlink \"$f\"; done >" + listing.fileName().toStdString();
        const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
        pid_t shell = 0;
        QCOMPARE(::posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        int status = -1;
        QCOMPARE(::waitpid(shell, &status, 0), shell);
        const QString inherited = QString::fromUtf8(listing.readAll());
        QVERIFY2(inherited.contains(listing.fileName()), qPrintable(inherited));  // the listing ran: its output is among them
        for (const std::string& socket : FSignalSockets) QVERIFY2(!inherited.contains(QString::fromStdString(socket)), socket.c_str());
    }
};

QTEST_MAIN(UnattendedCloseTest)
#include "UnattendedCloseTest.moc"
