// Closing by a signal, with the stand-in instrument on a pseudo-terminal: the signal handler of the
// program is installed once for the whole test program and real signals are sent to it. A run on the
// instrument is stopped and its source switched off, an acquisition ended, before the port closes;
// a window that refuses to close cannot keep the program; the waits the close ends say nothing of a
// lost link; the signal pipe never blocks, keeps errno and stays out of the programs started.
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <set>
#include <string>
#include <thread>

#include "app/CloseOnSignal.h"
#include "core/Settings.h"
#include "core/UDataCenter.h"
#include "dialogs/DialogDriver.h"
#include "dialogs/InstrumentDialogs.h"
#include "dialogs/InstrumentRig.h"
#include "dialogs/UDlgGetRecord.h"
#include "dialogs/UTest.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "PseudoTerminal.h"
#include "QtChecks.h"
#include "reports/UDlgPreview.h"
#include "reports/UReportActions.h"
#include "ScopedMessageHandler.h"
#include "ui/StandardErrorCapture.h"
#include "ui/UMain.h"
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

private slots:
    void initTestCase()
    {
        SetMainThread(&mainThread);
        const std::set<std::string> before = OpenSockets();
        CloseOnTerminationSignals([this] {
            ++FSignalsHandled;
            if (!FClose) return;
            FInSignal = true;
            FClose->Request();
            FInSignal = false;
        });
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

        class TRefusing : public QDialog {
        public:
            using QDialog::QDialog;
            void reject() override {}
        };
        TDialogDriver driver;
        int handledBefore = 0;
        TRefusing refusing(&rig.Frm());
        driver.When([&] { return refusing.isVisible(); }, [&] {
            handledBefore = FSignalsHandled;
            ::kill(::getpid(), SIGTERM);
        });
        if (secondSignal) {
            // Not sooner: signals that close together are one (Ctrl+C through scripts/run).
            driver.When([&] { return FSignalsHandled > handledBefore; }, [] {
                QTest::qWait(static_cast<int>(TUnattendedClose::kSameRequest.count()) + 100);
                ::kill(::getpid(), SIGTERM);
            });
        }
        QString said;
        {
            TStandardErrorCapture standardError;
            QVERIFY(standardError.Capturing());
            refusing.exec();
            said = standardError.Text();
        }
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

    // The end of the desktop session may still be cancelled: the test is set aside, nothing is asked,
    // and the window and the link stay as they are.
    void theSessionsEndSetsTheTestAsideAndKeepsTheProgram()
    {
        TInstrumentRig rig;
        rig.Frm().show();
        MakeCloseTest(5);
        gDataValid = 1;
        gDataSaved = 0;
        rig.Frm().UpdateCaption();
        rig.Frm().SetAsideUnsavedTest();
        const QStringList kept = QDir(folder->Path() + QStringLiteral("测试记录")).entryList({QStringLiteral("未保存数据_*.ruv")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(int(gDataSaved), 1);
        QCOMPARE(rig.Frm().windowTitle(), QStringLiteral("TavmeterV1.2 - ") + kept.first());
        QVERIFY(rig.Frm().isVisible());
        QVERIFY(rig.Frm().PortOpen());
        QVERIFY(recorder->Messages().empty());
    }

    // A burst of signals while nothing reads the pipe: the handler neither blocks on the full pipe
    // nor changes the errno of the code it interrupted. Sent from a child, which shares the pipe,
    // so that a handler that blocked cannot hang the test.
    void theSignalHandlerNeverBlocksAndKeepsErrno()
    {
        const int handledBefore = FSignalsHandled;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int i = 0; i < 100000; ++i) {
                errno = E2BIG;
                ::raise(SIGTERM);
                if (errno != E2BIG) ::_exit(3);
            }
            ::_exit(0);
        }
        // No events handled meanwhile: nothing reads the pipe while the child fills it.
        int status = -1;
        pid_t ended = 0;
        for (int i = 0; i < 3000 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++i) ::usleep(10000);
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            QFAIL("the signal handler blocked");
        }
        QVERIFY2(WIFEXITED(status), "the child did not end normally");
        QCOMPARE(WEXITSTATUS(status), 0);  // 3: errno changed by the handler
        // What the child's signals left in the pipe is read without effect: no close was asked for.
        QTRY_VERIFY(FSignalsHandled > handledBefore);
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
