// The main window's serial port: start with and without an openable port (the stand-in instrument
// on a pseudo-terminal), a reply travelling from the line through the event loop into the receive
// state machine, and a port opened later enabling the test action.
#include <QAction>
#include <QTest>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "InstrumentSession.h"
#include "PseudoTerminal.h"
#include "UiFixture.h"
#include "WindowTestCase.h"
#include "link/DelayMs.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "platform/Messages.h"
#include "ui/UMain.h"
#include "ui/UStatusPanel.h"

class PortTest : public TWindowTestCase {
    Q_OBJECT

    static std::unique_ptr<TInstrumentSession> StartInstrument(std::vector<TFault> faults = {})
    {
        TSessionOptions options;
        options.faults = std::move(faults);
        auto session = std::make_unique<TInstrumentSession>(options);
        session->Start();
        return session;
    }

    // Waits in DelayMs steps, as every requester does, until the reply is filed; a step limit ends it.
    static bool WaitForReply()
    {
        for (int step = 0; step < 500 && gWaitReply == 1; ++step) DelayMs(10);
        return gWaitReply == 0;
    }

private slots:
    void startWithoutAnOpenablePort()
    {
        TFrmMain frm;
        frm.InstallCommand(TMainCommand::Test, [] {});
        QCOMPARE(frm.StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QCOMPARE(frm.StatusPanel()->TextColour(), QColor(0xFF, 0, 0));
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        const TMessage& message = recorder->Messages()[0];
        QCOMPARE(message.text, std::string("打开串口失败！\r\r请查看串口设置是否正确！"));
        QCOMPARE(message.caption, QCoreApplication::applicationName().toStdString());
        QCOMPARE(message.icon, TMsgIcon::Error);
        QVERIFY(!frm.PortOpen());
        QVERIFY(!frm.ActTest->isEnabled());
        QCOMPARE(gDataEndMargin, 0);  // the steps after a failed open do not run
    }

    void startWithTheInstrumentOnThePort()
    {
        auto instrument = StartInstrument();
        TUiTestFolder::UsePort(QString::fromStdString(instrument->DevicePath()));
        TFrmMain frm;
        QVERIFY(recorder->Messages().empty());
        QVERIFY(frm.PortOpen());
        QCOMPARE(frm.StatusPanel()->Text(), QStringLiteral("联机状态：已联机！"));
        QCOMPARE(frm.StatusPanel()->TextColour(), QColor(0, 0x80, 0));
        QVERIFY(!frm.ActTest->isEnabled());  // no test run installed yet
        frm.InstallCommand(TMainCommand::Test, [] {});
        QVERIFY(frm.ActTest->isEnabled());
        QCOMPARE(gDataEndMargin, gTestParam.iM3TestTime <= 5 ? 5 : 14);

        // A break-state query: the reply comes back through the reader thread and the event loop.
        ArmReceiveState(rsBreakState);
        const TByteBuffer query = CommandFrame(cmdGetBreakState);
        QVERIFY(frm.Comm().WriteCommData(query.data(), static_cast<std::uint16_t>(query.size())));
        QVERIFY(WaitForReply());
        QCOMPARE(gChanState.size(), kBreakStateReplySize);

        QVERIFY(frm.close());
        QVERIFY(!frm.PortOpen());  // closing stops the link
    }

    void aLineThatGoesDownIsNoLink()
    {
        TFault hangUp;
        hangUp.kind = TFault::TKind::HangUp;
        hangUp.code = 'q';  // the break-state reply
        auto instrument = StartInstrument({hangUp});
        TUiTestFolder::UsePort(QString::fromStdString(instrument->DevicePath()));
        TFrmMain frm;
        frm.InstallCommand(TMainCommand::Test, [] {});
        QVERIFY(frm.ActTest->isEnabled());
        ArmReceiveState(rsBreakState);
        const TByteBuffer query = CommandFrame(cmdGetBreakState);
        QVERIFY(frm.Comm().WriteCommData(query.data(), static_cast<std::uint16_t>(query.size())));
        for (int step = 0; step < 500 && frm.PortOpen(); ++step) DelayMs(10);
        QVERIFY(!frm.PortOpen());
        QCOMPARE(frm.StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QVERIFY(!frm.ActTest->isEnabled());
    }

    void aPortOpenedLaterEnablesTesting()
    {
        TFrmMain frm;
        frm.InstallCommand(TMainCommand::Test, [] {});
        QVERIFY(!frm.ActTest->isEnabled());
        auto instrument = StartInstrument();
        gCommPort = instrument->DevicePath();
        recorder->Clear();
        QVERIFY(frm.OpenComm());
        QVERIFY(recorder->Messages().empty());
        QVERIFY(frm.ActTest->isEnabled());
        QCOMPARE(frm.StatusPanel()->Text(), QStringLiteral("联机状态：已联机！"));

        gCommPort = folder->Path().toStdString() + "gone";
        QVERIFY(!frm.OpenComm());
        QVERIFY(!frm.ActTest->isEnabled());
        QCOMPARE(frm.StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
    }

    // Closing sends what is still queued for the line, but a line that takes nothing (an instrument
    // that has stopped reading) holds the close only up to the drain's bound: the window goes, the port
    // closes, the bytes the line took arrive in order and the rest never does. Should the close hang,
    // the line is pulled after a minute, which ends it and fails the test.
    void aCloseOnALineThatTakesNothingEndsAtTheDrainsBound()
    {
        TPseudoTerminal line;
        TUiTestFolder::UsePort(QString::fromStdString(line.SlavePath()));
        TFrmMain frm;
        QVERIFY(frm.PortOpen());
        std::vector<std::uint8_t> sent;
        for (int b = 0; b < 64; ++b) {
            std::vector<std::uint8_t> block(4000);
            for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(b * 31 + i);
            QVERIFY(frm.Comm().WriteCommData(block.data(), static_cast<std::uint16_t>(block.size())));
            sent.insert(sent.end(), block.begin(), block.end());
        }
        std::mutex mutex;
        std::condition_variable closed;
        bool done = false;
        bool pulled = false;
        std::thread guard([&] {
            std::unique_lock lock(mutex);
            if (closed.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) return;
            pulled = true;
            line.HangUp();
        });
        const bool windowClosed = frm.close();
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        closed.notify_all();
        guard.join();
        QVERIFY2(!pulled, "the close waited on the line until it was pulled");
        QVERIFY(windowClosed);
        QVERIFY(!frm.PortOpen());
        std::vector<std::uint8_t> received(sent.size());
        std::size_t got = 0;
        for (int reads = 0; reads < 10000 && got < received.size(); ++reads) {
            pollfd readable{line.MasterFd(), POLLIN, 0};
            if (::poll(&readable, 1, 1000) <= 0) break;  // a second of silence: all that went is here
            const ssize_t n = ::read(line.MasterFd(), received.data() + got, received.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        QVERIFY(got > 0);
        QVERIFY(got < sent.size());
        QVERIFY(std::equal(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(got), sent.begin()));
    }
};

QTEST_MAIN(PortTest)
#include "PortTest.moc"
