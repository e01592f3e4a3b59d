// The instrument settings dialogs against the stand-in instrument on a pseudo-terminal: display
// contrast and touch calibration read and set, voltage calibration with its busy picture, and the
// serial port reopened; all three behind the lock.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "InstrumentFixture.h"
#include "MessageLog.h"
#include "core/UDataCenter.h"
#include "dialogs/InstrumentDialogs.h"
#include "dialogs/UDlgComm.h"
#include "dialogs/UDlgSystem.h"
#include "dialogs/UDlgVoltageCheck.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "ui/UQtMainThread.h"
#include "ui/UStatusPanel.h"

using namespace std::chrono_literals;

namespace {

// Gathers the edits' texts in the given order, so one QCOMPARE checks several fields at once.
QStringList Texts(std::initializer_list<QLineEdit*> edits)
{
    QStringList texts;
    for (QLineEdit* edit : edits) texts << edit->text();
    return texts;
}

}  // namespace

class InstrumentSettingsTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;

private slots:
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void readsContrastAndTouchCalibration()
    {
        TInstrumentBench bench;
        // Before the dialog exists, the simulated instrument receives a set-contrast frame, so its
        // contrast is 150, 130, 180 (0x96, 0x82, 0xB4).
        bench.sim->Change([](TInstrument& instrument) {
            const TByteBuffer contrast = CommandFrame(cmdSetContrast, {0x96, 0x82, 0xB4});
            instrument.Receive(contrast.data(), contrast.size(), TSimClock::now());
        });
        TFrmSystem dialog(*bench.frm);
        // 238 and 18 are the form's own touch values, as the set test below sends them; the
        // instrument's 10, 240, 12, 228 only appear after the touch read.
        QCOMPARE(Texts({dialog.EdtLedUseData, dialog.EdtMinData, dialog.EdtMaxData, dialog.EdtSX, dialog.EdtEx, dialog.EdtSy, dialog.EdtEy}),
                 (QStringList{"150", "130", "180", "238", "18", "238", "18"}));
        // Cleared first, so the read is shown to refill the edit rather than leave the earlier
        // text.
        dialog.EdtLedUseData->clear();
        dialog.BtnLedReadClick();
        // The read is polled on Timer1, which runs from the click until the reply is handled.
        QVERIFY(dialog.Timer1->isActive());
        QVERIFY(WaitUntil([&] { return !dialog.Timer1->isActive(); }));
        QCOMPARE(Texts({dialog.EdtLedUseData, dialog.EdtMinData, dialog.EdtMaxData}), (QStringList{"150", "130", "180"}));

        dialog.BtnChuReadClick();
        QVERIFY(WaitUntil([&] { return !dialog.Timer2->isActive(); }));
        QCOMPARE(Texts({dialog.EdtSX, dialog.EdtEx, dialog.EdtSy, dialog.EdtEy}), (QStringList{"10", "240", "12", "228"}));
        // A read that succeeds shows no message box.
        QVERIFY(bench.recorder.Messages().empty());
    }

    void aShortContrastReplyLeavesTheEditsAndPollsOn()
    {
        TSessionOptions options;
        // The contrast reply is cut after five bytes.
        options.faults.push_back({TFault::TKind::Cut, 0x1D, 0, 5, 0ms});
        TInstrumentBench bench(options);
        TFrmSystem dialog(*bench.frm);
        QSignalSpy polls(dialog.Timer1, &QTimer::timeout);
        dialog.BtnLedReadClick();
        QVERIFY(WaitUntil([&] { return gSwitchReply.size() == 5; }));
        // The tick count is taken after the five bytes arrived, so the two further ticks are ones
        // that saw the short reply.
        const int seen = polls.count();
        QVERIFY(WaitUntil([&] { return polls.count() >= seen + 2; }));
        QVERIFY(dialog.Timer1->isActive());
        // The edits keep their values and the timer keeps polling.
        QCOMPARE(Texts({dialog.EdtLedUseData, dialog.EdtMinData, dialog.EdtMaxData}), (QStringList{"150", "130", "180"}));
    }

    void aHangUpEndsThePoll()
    {
        TSessionOptions options;
        options.faults.push_back({TFault::TKind::HangUp, 0x11, 0, 0, 0ms});
        TInstrumentBench bench(options);
        // The log is opened before the dialog so it catches the line written when the line goes
        // down.
        TMessageLog log;
        TFrmSystem dialog(*bench.frm);
        dialog.BtnChuReadClick();
        QVERIFY(WaitUntil([&] { return !dialog.Timer2->isActive(); }));
        // The hang-up closes the port and the status panel shows the same text as after any lost
        // link.
        QVERIFY(!bench.frm->PortOpen());
        QCOMPARE(bench.frm->StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        // The touch edits keep the form's values; the one log line tells the operator so.
        QCOMPARE(Texts({dialog.EdtSX, dialog.EdtEx, dialog.EdtSy, dialog.EdtEy}), (QStringList{"238", "18", "238", "18"}));
        QCOMPARE(log.Lines(), std::vector<std::string>{LinkLostLine("参数没有读到，框中仍是原来的数值。")});
    }

    // Both reads waiting when the line goes down: both polls end, the edits keep their values, and
    // the operator is told once.
    void aHangUpWithBothReadsWaitingIsSaidOnce()
    {
        TSessionOptions options;
        options.holds.push_back({0x1D, 0});
        options.holds.push_back({0x11, 0});
        options.faults.push_back({TFault::TKind::HangUp, 0x11, 0, 0, 0ms});
        TInstrumentBench bench(options);
        TMessageLog log;
        TFrmSystem dialog(*bench.frm);
        dialog.BtnLedReadClick();
        dialog.BtnChuReadClick();
        // Both commands reach the simulator before any reply is released, since both are held.
        QVERIFY(WaitUntil([&] { return bench.sim->Stats().framesAccepted == 2; }));
        bench.sim->Release();  // the contrast reply, which the touch read's state no longer takes
        bench.sim->Release();  // the touch reply's place, where the line goes down
        QVERIFY(WaitUntil([&] { return !dialog.Timer1->isActive() && !dialog.Timer2->isActive(); }));
        QVERIFY(!bench.frm->PortOpen());
        QCOMPARE(Texts({dialog.EdtLedUseData, dialog.EdtMinData, dialog.EdtMaxData, dialog.EdtSX, dialog.EdtEx, dialog.EdtSy, dialog.EdtEy}),
                 (QStringList{"150", "130", "180", "238", "18", "238", "18"}));
        // One log line, although two reads were waiting.
        QCOMPARE(log.Lines(), std::vector<std::string>{LinkLostLine("参数没有读到，框中仍是原来的数值。")});
    }

    void setsContrastAndTouchCalibration()
    {
        TInstrumentBench bench;
        TFrmSystem dialog(*bench.frm);
        dialog.BtnChuSetClick();  // the form's own values
        // The leading space is accepted; the instrument receives 60.
        dialog.EdtLedUseData->setText(QStringLiteral(" 60"));
        dialog.EdtMinData->setText(QStringLiteral("0"));
        dialog.EdtMaxData->setText(QStringLiteral("255"));
        dialog.BtnLedSetClick();
        // Two frames: the touch set and the contrast set.
        QVERIFY(WaitUntil([&] { return bench.sim->Stats().framesAccepted == 2; }));
        const TInstrument instrument = bench.sim->Snapshot();
        // 0xEE and 0x12 are 238 and 18, the form's own touch values.
        QCOMPARE(instrument.TouchCalibration(), (std::array<std::uint8_t, 4>{0xEE, 0x12, 0xEE, 0x12}));
        QCOMPARE(instrument.Contrast(), (std::array<std::uint8_t, 3>{60, 0, 255}));
        QVERIFY(bench.recorder.Messages().empty());
    }

    // 300 would reach the instrument as 44: such texts are refused and nothing is sent.
    void textsThatAreNoByteAreRefused_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("contrast");
        QTest::addColumn<QString>("message");
        QTest::newRow("300 in use") << "EdtLedUseData" << "300" << true << "“使用值”范围在0~255之间！\r\r请重新输入！";
        QTest::newRow("negative minimum") << "EdtMinData" << "-1" << true << "“最小值”范围在0~255之间！\r\r请重新输入！";
        QTest::newRow("empty maximum") << "EdtMaxData" << "" << true << "“最大值”范围在0~255之间！\r\r请重新输入！";
        QTest::newRow("letters in x start") << "EdtSX" << "12a" << false << "“x start”范围在0~255之间！\r\r请重新输入！";
        QTest::newRow("fraction in y end") << "EdtEy" << "1.5" << false << "“y end”范围在0~255之间！\r\r请重新输入！";
    }
    void textsThatAreNoByteAreRefused()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(bool, contrast);
        QFETCH(QString, message);
        TInstrumentBench bench;
        TFrmSystem dialog(*bench.frm);
        // Found by object name, so each row names the edit it spoils.
        auto* bad = dialog.findChild<QLineEdit*>(edit);
        QVERIFY(bad);
        bad->setText(text);
        (contrast ? dialog.BtnLedSet : dialog.BtnChuSet)->click();
        // Exactly one message box, with the information icon, and no frame sent.
        QCOMPARE(bench.Texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Information);
        // What is sent next arrives alone: the refused set sent nothing.
        bad->setText(QStringLiteral("7"));
        (contrast ? dialog.BtnLedSet : dialog.BtnChuSet)->click();
        // Exactly one accepted frame shows the refused click sent nothing.
        QVERIFY(WaitUntil([&] { return bench.sim->Stats().framesAccepted == 1; }));
        // The last command the simulator saw is 0x1C after a contrast set and 0x10 after a touch
        // set.
        QCOMPARE(bench.sim->Stats().lastCommand, contrast ? std::uint8_t{0x1C} : std::uint8_t{0x10});
    }

    void calibrationShowsItsBusyPictureThenItsResult_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("success") << false << "电源校准完毕！" << int(TMsgIcon::None);
        QTest::newRow("failure") << true << "电源校准有误！" << int(TMsgIcon::Warning);
    }
    void calibrationShowsItsBusyPictureThenItsResult()
    {
        QFETCH(bool, fails);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TSessionOptions options;
        // The simulated instrument reports a failed calibration in the failure row.
        options.instrument.calibrationFails = fails;
        options.holds.push_back({0x91, 0});
        // Both held, so the dialog stays busy and the result is not sent until Release.
        options.holds.push_back({0x92, 0});
        TInstrumentBench bench(options);
        TFrmVoltageCheck dialog(*bench.frm);
        QCOMPARE(dialog.lblTip->text(), QStringLiteral("注意：请接通分、正电压口！"));
        QVERIFY(!dialog.Image1->isVisibleTo(&dialog));
        // Set to 1 first, so the 0 after the click shows BtnOkClick reset it.
        gCalibrationError = 1;
        dialog.BtnOkClick();
        QVERIFY(dialog.Busy());
        QCOMPARE(gCalibrationError, std::uint8_t{0});
        QVERIFY(!dialog.BtnOk->isEnabled());
        QCOMPARE(dialog.lblTip->text(), QStringLiteral("正在进行电压校准，请稍候..."));
        QVERIFY(dialog.Image1->isVisibleTo(&dialog));
        // The picture turns, one step a tick, while the result is held back.
        std::vector<int> frames{dialog.Frame()};
        const QMetaObject::Connection ticks =
            connect(dialog.Timer1, &QTimer::timeout, this, [&] { frames.push_back(dialog.Frame()); });
        // At least five ticks after the first frame.
        QVERIFY(WaitUntil([&] { return frames.size() >= 6; }));
        disconnect(ticks);
        // Each tick steps the picture through 1 to 4 and back: after 2 comes 3, after 4 comes 4 %
        // 4 + 1 = 1.
        for (std::size_t i = 1; i < frames.size(); ++i) QCOMPARE(frames[i], frames[i - 1] % 4 + 1);
        // Nothing is shown while the result is held back.
        QVERIFY(bench.recorder.Messages().empty());

        bench.sim->Release();
        QVERIFY(WaitUntil([&] { return !dialog.Busy(); }));
        QCOMPARE(bench.Texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(int(bench.recorder.Messages()[0].icon), icon);
        // Accepted in both rows; only the message and its icon tell success from failure.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Afterwards the tip, the button and the hidden picture are as before the click.
        QCOMPARE(dialog.lblTip->text(), QStringLiteral("注意：请接通分、正电压口！"));
        QCOMPARE(dialog.BtnOk->text(), QStringLiteral("校准"));
        QVERIFY(!dialog.Image1->isVisibleTo(&dialog));
    }

    void calibrationEndsWhenTheLineGoesDown()
    {
        TSessionOptions options;
        options.faults.push_back({TFault::TKind::HangUp, 0x91, 0, 0, 0ms});
        TInstrumentBench bench(options);
        TMessageLog log;
        TFrmVoltageCheck dialog(*bench.frm);
        dialog.BtnOkClick();
        // Busy ends without a result when the line goes down.
        QVERIFY(WaitUntil([&] { return !dialog.Busy(); }));
        QCOMPARE(bench.frm->StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QVERIFY(dialog.BtnOk->isEnabled());
        QCOMPARE(dialog.lblTip->text(), QStringLiteral("注意：请接通分、正电压口！"));
        QCOMPARE(log.Lines(), std::vector<std::string>{LinkLostLine("没有收到校准结果，测试仪可能已完成校准，也可能没有。")});
        // The result stays 0, the value of QDialog::Rejected, unlike the Accepted of a finished
        // calibration.
        QCOMPARE(dialog.result(), 0);

        // Cleared so only the second click's message is compared.
        bench.recorder.Clear();
        dialog.BtnOkClick();  // the dead line takes nothing
        QCOMPARE(bench.Texts(), std::vector<std::string>{"发送校准电压命令失败！"});
        // The failed send is reported with the error icon and leaves the dialog idle.
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Error);
        QVERIFY(!dialog.Busy());
    }

    void portListOffersCommNamesThenTheDevicesPresent()
    {
        TInstrumentBench bench;
        QTemporaryDir dev;
        // Empty files named like serial devices are made in a temporary folder, passed to the
        // dialog as its device folder; ttyX, bare ttyUSB and ttyUSB1a must not be listed.
        for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS1", "ttyS0", "ttyX", "ttyUSB", "ttyUSB1a"}) {
            QFile file(dev.path() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The saved port is not among the files, yet the combo box shows it as its current text.
        gCommPort = "/dev/ttyUSB7";
        gCommRate = 115200;
        TFrmComm dialog(*bench.frm, nullptr, dev.path());
        QStringList items;
        for (int i = 0; i < dialog.ComboBox1->count(); ++i) items << dialog.ComboBox1->itemText(i);
        QStringList expected;
        for (int n = 1; n <= 16; ++n) expected << QStringLiteral("COM%1").arg(n);
        // COM1 to COM16 come first, then ttyUSB, ttyACM and ttyS devices, each group in numeric
        // order: ttyUSB2 before ttyUSB10, unlike a plain text sort.
        for (const char* name : {"ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS0", "ttyS1"}) expected << dev.path() + QLatin1Char('/') + QLatin1String(name);
        QCOMPARE(items, expected);
        QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(dialog.cbrate->currentText(), QStringLiteral("115200"));
        // Thirteen rates, with 43000 at index 8.
        QCOMPARE(dialog.cbrate->count(), 13);
        QCOMPARE(dialog.cbrate->itemText(8), QStringLiteral("43000"));
    }

    // OK reopens the port with what was chosen: the status panel tells whether the instrument is
    // there; a port that cannot be opened says so in the error box.
    void portDialogReopensThePort()
    {
        TInstrumentBench bench;
        // A second session with its own device; choosing its path shows the port really moved.
        TInstrumentSession other{TSessionOptions{}};
        other.Start();
        TFrmComm dialog(*bench.frm);
        dialog.ComboBox1->setEditText(QString::fromStdString(other.DevicePath()));
        dialog.cbrate->setEditText(QStringLiteral("115200"));
        // BtnTestClick acts as OK: it saves the choice and reopens the port.
        dialog.BtnTestClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(bench.recorder.Messages().empty());
        QCOMPARE(gCommPort, other.DevicePath());
        QCOMPARE(gCommRate, 115200);
        QVERIFY(bench.frm->PortOpen());
        QCOMPARE(bench.frm->StatusPanel()->Text(), QStringLiteral("联机状态：已联机！"));
        QCOMPARE(bench.frm->Comm().BaudRate(), 115200u);
        const TByteBuffer query = CommandFrame(cmdGetBreakState);
        // The receive state is armed before the query is written, so the reply is taken;
        // gWaitReply falls to 0 once it is handled.
        ArmReceiveState(rsBreakState);
        QVERIFY(bench.frm->Comm().WriteCommData(query.data(), static_cast<std::uint16_t>(query.size())));
        QVERIFY(WaitUntil([] { return gWaitReply == 0; }));
        // The other session accepted the frame, so the reopened port is on its device.
        QCOMPARE(other.Stats().framesAccepted, 1u);

        // A path in the bench's folder with no device behind it.
        const std::string missing = bench.folder.Path().toStdString() + "ttyUSB9";
        TFrmComm again(*bench.frm);
        again.ComboBox1->setEditText(QString::fromStdString(missing));
        again.BtnTestClick();
        // Still Accepted and still saved, though the port could not be opened.
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(gCommPort, missing);
        QVERIFY(!bench.frm->PortOpen());
        QCOMPARE(bench.frm->StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QCOMPARE(bench.Texts(), std::vector<std::string>{"打开串口失败！\r\r请查看串口设置是否正确！"});
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Error);
        // The error box is captioned with the application's name.
        QCOMPARE(bench.recorder.Messages()[0].caption, QCoreApplication::applicationName().toStdString());
    }

    void aRateThatIsNoNumberChangesNothing()
    {
        TInstrumentBench bench;
        const std::string port = gCommPort;
        TFrmComm dialog(*bench.frm);
        dialog.ComboBox1->setEditText(QStringLiteral("COM2"));
        // Not a positive integer, so the dialog refuses it.
        dialog.cbrate->setEditText(QStringLiteral("fast"));
        dialog.BtnTestClick();
        QCOMPARE(bench.Texts(), std::vector<std::string>{"“波特率”应为正整数！\r\r请重新输入！"});
        // The dialog stays open, the port setting is kept, and the old port stays connected.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(gCommPort, port);
        QVERIFY(bench.frm->PortOpen());
        QCOMPARE(bench.frm->StatusPanel()->Text(), QStringLiteral("联机状态：已联机！"));
    }

    void theSystemMenuOpensEachDialogBehindTheLock_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::newRow("display") << "ActLed" << "液晶屏设置";
        QTest::newRow("calibration") << "ActVoltageCheck" << "电压校准";
        QTest::newRow("port") << "ActComm" << "通讯设置";
    }
    void theSystemMenuOpensEachDialogBehindTheLock()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        TInstrumentBench bench;
        // Puts the system menu's actions on the main window, each guarded by the login lock.
        InstallInstrumentDialogs(*bench.frm);
        auto* act = bench.frm->findChild<QAction*>(action);
        QVERIFY(act && act->isEnabled());
        QString shown;
        // Records the title of any dialog that opens and rejects it, so trigger returns.
        const QPointer<QTimer> watch = WhenDialogOpens<QDialog>([&](QDialog& dialog) {
            shown = dialog.windowTitle();
            dialog.reject();
        });
        // With the login refused, the action opens nothing.
        bench.loginPasses = false;
        act->trigger();
        QVERIFY(shown.isEmpty());
        bench.loginPasses = true;
        act->trigger();
        QCOMPARE(shown, caption);
        // The QPointer is null if the watch timer is already gone, and deleting null does nothing.
        delete watch.data();
    }
};

QTEST_MAIN(InstrumentSettingsTest)
#include "InstrumentSettingsTest.moc"
