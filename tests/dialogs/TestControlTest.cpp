// The test-control dialog: the settings of each test kind, the lamps of the break states (closed,
// open, not in use, unknown), the operation question, the source button with its countdown, the test
// button of each kind with the progress of the instrument's runs, the double clicks that open the
// set-up dialog, the stop sent when the dialog closes during a run, one conversation at a time while
// the break states are asked, and the word to the operator when the line goes down meanwhile.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "DialogDriver.h"
#include "FastClock.h"
#include "InstrumentRig.h"
#include "QtChecks.h"
#include "ui/WindowTestCase.h"
#include "core/GbkText.h"
#include "dialogs/ALed.h"
#include "dialogs/UTest.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "platform/Messages.h"
#include "ui/UStatusPanel.h"

namespace {

// The set-up as the test run sends it before the dialog opens.
[[nodiscard]] bool SendSetUp(TInstrumentRig& rig)
{
    // The frame is built from gTestParam as it stands, so the rig's parameter tweaks are already
    // in it; it is the first frame the instrument takes, which is why later checks read frames[1]
    // onward as what the dialog itself wrote.
    TParamFrame frame;
    BuildParamFrame(frame);
    // A failed write or count makes this helper return false, and ShownDialog then hands back no
    // dialog, so the caller's QVERIFY(shown) stops the test there.
    VERIFY_OR_FALSE(rig.Frm().Comm().WriteCommData(frame.data(), static_cast<std::uint16_t>(frame.size())));
    // Waits until the instrument has taken exactly this one frame; a dialog made before that could
    // have its own frames counted ahead of the set-up.
    TRY_COMPARE_OR_FALSE(rig.Instrument().Snapshot().Frames().size(), std::size_t{1});
    return true;
}

// The dialog as the test run shows it, the set-up sent before; none when the set-up did not go out.
std::unique_ptr<TFrmTest> ShownDialog(TInstrumentRig& rig)
{
    // Without the set-up the frame indexes the tests compare would be off by one, so no dialog is
    // made at all.
    if (!SendSetUp(rig)) return nullptr;
    // ShowSettings comes before show, in the order the test run uses, so the lamps and texts are
    // filled before the first paint.
    auto dialog = std::make_unique<TFrmTest>(rig.Frm());
    dialog->ShowSettings();
    dialog->show();
    return dialog;
}

// The instrument's source on, and the countdown run out.
void SwitchSourceOn(TFrmTest& dialog)
{
    // BtnStartClick starts the two-step countdown; each direct call to TimerTestTimer stands for
    // one tick, so two calls take the button from "测试(2)" to "测试" without waiting on the real
    // timer, as sourceCountdownThenTest shows step by step.
    dialog.BtnStartClick();
    dialog.TimerTestTimer();
    dialog.TimerTestTimer();
}

// Reads the lamp's look from the pixel at its centre, e.g. (10, 10) for a 21 by 21 grab, which is
// where the lamp's fill colour shows.
QColor LampCentre(ThhALed* led)
{
    const QImage image = led->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Spaces the rig instrument's progress notices 600 ms apart, so a short run ends well inside the
// 10 s waits; mechanicalLifeRunStopped widens this to 2000 ms.
TSessionOptions Runs()
{
    TSessionOptions options;
    options.instrument.progressInterval = std::chrono::milliseconds(600);
    return options;
}

// A sound break-state reply with these breaks (1..12) closed.
TByteBuffer BreakStateReply(std::initializer_list<int> closed)
{
    // Bit k-1 stands for break k, so BreakStateReply({1, 3, 12}) gives bits 0x0805.
    std::uint16_t bits = 0;
    for (int k : closed) bits = static_cast<std::uint16_t>(bits | 1u << (k - 1));
    // The low byte comes first: for 0x0805 the reply starts 0x71 0x02 0x05 0x08.
    TByteBuffer reply = {0x71, 0x02, static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)};
    // The last byte is the sum of the four before it, kept to eight bits: 0x71 + 0x02 + 0x05 +
    // 0x08 = 0x80. With no break closed the sum is 0x73, the "7102000073" used in the data rows;
    // "7102050077" in lampsShowUnknownWithoutASoundReply is one below the right 0x78.
    reply.push_back(static_cast<std::uint8_t>(reply[0] + reply[1] + reply[2] + reply[3]));
    return reply;
}

// Every lamp shows closed for these breaks (1..12) and open for the others, all breaks in use.
bool LampsShow(TFrmTest& dialog, std::initializer_list<int> closed)
{
    // All twelve lamps are checked, and the first one that differs is named in a warning, so a
    // failing QVERIFY(LampsShow(...)) still says which lamp went wrong.
    for (int k = 1; k <= 12; ++k) {
        const bool isClosed = std::find(closed.begin(), closed.end(), k) != closed.end();
        // Red for closed and light grey for open, the colours lampsShowClosedOpenAndUnusedBreaks
        // checks; the orange of an unknown state counts as a mismatch here.
        const QColor expected = isClosed ? QColor(0xFF, 0x00, 0x00) : QColor(0xC0, 0xC0, 0xC0);
        if (LampCentre(dialog.LedList[static_cast<std::size_t>(k - 1)]) != expected) {
            qWarning("lamp %d does not show %s", k, isClosed ? "closed" : "open");
            return false;
        }
    }
    return true;
}

// Writes the set-up once more and waits until the instrument has taken it: every frame written
// before it is then among the frames taken, the set-up last.
bool AllFramesTaken(TInstrumentRig& rig)
{
    TParamFrame frame;
    BuildParamFrame(frame);
    // A write that fails returns false at once instead of waiting for a frame that cannot come.
    if (!rig.Frm().Comm().WriteCommData(frame.data(), static_cast<std::uint16_t>(frame.size()))) return false;
    // A copy of the set-up bytes is kept so the wait can compare it with the last frame the
    // instrument took.
    const TByteBuffer marker(frame.begin(), frame.end());
    // Frames on the port are taken in the order written, so once the marker is last, every earlier
    // frame is in FramesTaken and the one just before the marker is the last frame the dialog
    // wrote.
    return QTest::qWaitFor([&] { return rig.LastFrameTaken() == marker; }, 10000);
}

}  // namespace

// The base class supplies the recorder the tests read through recorder->: the messages put to the
// operator, and answers queued for questions asked.
class TestControlTest : public TWindowTestCase {
    Q_OBJECT
private slots:
    // Each row fixes one test kind with its automatic flag, test time, entry, source mode and
    // operation, and gives the texts the dialog must show for them.
    void showsTheSettingsOfEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("automatic");
        QTest::addColumn<int>("testTime");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("sourceMode");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QStringList>("texts");  // the five label/edit pairs and the source edit
        QTest::addColumn<bool>("operationShown");
        QTest::addColumn<bool>("testEnabled");  // the source is off
        // Only shortens QTest::newRow, whose returned row is chained with << below.
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        // Kind 1 automatic: the 5 V step and 3 s interval show, and the source edit shows the 60 V
        // start voltage; with source mode 1 the source is off, so the test button is disabled.
        row("low-voltage automatic") << 1 << 1 << 5 << 0 << 1 << 0
                                     << QStringList{"低电压动作", "动作方式", "自动", "升压幅度", "5 V", "间隔时间", "3 秒",
                                                    "60 V", "合分操作", "合闸"}
                                     << true << false;
        // Kind 1 manual: the step and the interval both read "人工" instead of their numbers, and
        // operation 1 shows "分闸".
        row("low-voltage manual") << 1 << 0 << 5 << 0 << 1 << 1
                                  << QStringList{"低电压动作", "动作方式", "人工", "升压幅度", "人工", "间隔时间", "人工",
                                                 "60 V", "合分操作", "分闸"}
                                  << true << false;
        // Kind 2: the third edit starts empty because it later counts the completed runs; the
        // operation pair is hidden, and source mode 2 leaves the test button enabled.
        row("mechanical life") << 2 << 1 << 5 << 0 << 2 << 2
                               << QStringList{"机械寿命测试", "合分间隔：", "20 S", "试验次数：", "100 次", "完成次数：", "",
                                              "110 V", "合分操作", "合分"}
                               << false << true;
        // Kind 3: test time 5 shows as "0.5 S", so the time is held in tenths of a second; entry 0
        // shows "A1".
        row("time and speed, internal source") << 3 << 1 << 5 << 0 << 1 << 3
                                               << QStringList{"时间--速度", "测量时间：", "0.5 S", "开关型号：", "ZN63A-12",
                                                              "测速断口：", "A1", "110 V", "合分操作", "分合"}
                                               << true << false;
        // Test time 120 shows "12.0 S", entry 11 shows "C4", and source mode 2 shows "外电源主控" where
        // a voltage would be.
        row("time and speed, external source") << 3 << 1 << 120 << 11 << 2 << 4
                                               << QStringList{"时间--速度", "测量时间：", "12.0 S", "开关型号：", "ZN63A-12",
                                                              "测速断口：", "C4", "外电源主控", "合分操作", "分合分"}
                                               << true << true;
        // Test time 61 shows "6.1 S", entry 12 shows "固有", source mode 3 shows "外同步采样", and
        // operation 9 is expected to show "分合分".
        row("time and speed, synchronous sampling") << 3 << 1 << 61 << 12 << 3 << 9
                                                    << QStringList{"时间--速度", "测量时间：", "6.1 S", "开关型号：",
                                                                   "ZN63A-12", "测速断口：", "固有", "外同步采样", "合分操作",
                                                                   "分合分"}
                                                    << true << true;
    }
    void showsTheSettingsOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(int, automatic);
        QFETCH(int, testTime);
        QFETCH(int, entry);
        QFETCH(int, sourceMode);
        QFETCH(int, operation);
        QFETCH(QStringList, texts);
        QFETCH(bool, operationShown);
        QFETCH(bool, testEnabled);
        // No rig here: the dialog only reads gTestParam, so nothing needs to reach an instrument.
        TFrmMain frm;
        gTestParam.iTestMode = static_cast<std::uint8_t>(kind);
        gTestParam.iM1AutoMode = static_cast<std::uint8_t>(automatic);
        gTestParam.iM1VoltageOffSet = 5;
        gTestParam.iM1TimeOffSet = 3;
        gTestParam.iIniVoltage = 60;
        gTestParam.iM2TimeOffSet = 20;
        gTestParam.iM2TestNum = 100;
        gTestParam.iSourceShow = 110;
        gTestParam.iM3TestTime = static_cast<std::uint8_t>(testTime);
        gTestParam.iM3TestEntry = static_cast<std::uint8_t>(entry);
        gTestParam.iSourceMode = static_cast<std::uint8_t>(sourceMode);
        gTestParam.iOperateMode = static_cast<std::uint8_t>(operation);
        gTestParam.strSpeedFile = Utf8ToGbk("ZN63A-12");
        TFrmTest dialog(frm);
        dialog.ShowSettings();
        // Listed in the same order as the texts column of the data rows: the kind, the three
        // label/edit pairs, the source edit, then the operation pair.
        const QStringList shown = {dialog.EdtTestMode->text(),      dialog.lblActMode->text(),      dialog.EdtM1AutoMode->text(),
                                   dialog.lblVoltageOffset->text(), dialog.EdtVoltageOffset->text(), dialog.lblTimeOffset->text(),
                                   dialog.EdtM1TimeOffset->text(),  dialog.EdtSourceCtrl->text(),    dialog.lblCloseOpenCtrl->text(),
                                   dialog.EdtCloseOpenCtrl->text()};
        QCOMPARE(shown, texts);
        QCOMPARE(dialog.Label1->text(), QStringLiteral("试验类型："));
        QCOMPARE(dialog.Label6->text(), QStringLiteral("电源操控："));
        // The dialog is never shown, so isVisible would be false for every child; isHidden tells
        // whether the dialog hid the widget itself.
        QCOMPARE(!dialog.EdtCloseOpenCtrl->isHidden(), operationShown);
        QCOMPARE(!dialog.lblCloseOpenCtrl->isHidden(), operationShown);
        QCOMPARE(dialog.BtnTest->isEnabled(), testEnabled);
        // The start button and Image1 are shown only for source mode 1, where the instrument's own
        // source has to be switched on.
        QCOMPARE(!dialog.BtnStart->isHidden(), sourceMode == 1);
        QCOMPARE(!dialog.Image1->isHidden(), sourceMode == 1);
        // Image2, the look of a source already on, stays hidden until the source is switched on.
        QVERIFY(dialog.Image2->isHidden());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("断路器测试"));
    }

    void lampsShowClosedOpenAndUnusedBreaks()
    {
        TFrmMain frm;
        gTestParam.iTimeDisplay.fill(1);
        // Break 6 is made not in use, so its lamp must show the off value and its label must be
        // disabled.
        gTestParam.TimeDisplay(6) = 0;
        // gChanState is set before the dialog is made, since ShowBreakStates reads it and asks
        // nothing over the line.
        gChanState = BreakStateReply({1, 3, 12});
        TFrmTest dialog(frm);
        dialog.ShowBreakStates();
        QVERIFY(dialog.StatesKnown());
        QCOMPARE(int(dialog.AnyClosed()), 1);
        QVERIFY(dialog.lblUnknownHint->isHidden());
        for (int k = 1; k <= 12; ++k) {
            ThhALed* led = dialog.LedList[static_cast<std::size_t>(k - 1)];
            QLabel* label = dialog.LabelList[static_cast<std::size_t>(k - 1)];
            const bool closed = k == 1 || k == 3 || k == 12;
            // Value is true for every break in use, closed or open; the colour alone tells closed
            // from open.
            QCOMPARE(led->Value(), k != 6);
            QCOMPARE(label->isEnabled(), k != 6);
            QCOMPARE(LampCentre(led), closed ? QColor(0xFF, 0, 0) : QColor(0xC0, 0xC0, 0xC0));
            // A known state leaves the tooltip empty; only the unknown look carries a tooltip.
            QVERIFY(led->toolTip().isEmpty());
        }
        // Index 9 is the tenth break, and both its label text and its lamp's object name have to
        // match it.
        QCOMPARE(dialog.LabelList[9]->text(), QStringLiteral("C2"));
        QCOMPARE(dialog.LedList[9]->objectName(), QStringLiteral("hhc2"));
    }

    void lampsShowUnknownWithoutASoundReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no reply") << QByteArray();
        // Four bytes only: the checksum byte is missing.
        QTest::newRow("cut short") << QByteArray::fromHex("71020500");
        QTest::newRow("bad sum") << QByteArray::fromHex("7102050077");
    }
    void lampsShowUnknownWithoutASoundReply()
    {
        QFETCH(QByteArray, reply);
        TFrmMain frm;
        gTestParam.iTestMode = 3;
        gTestParam.iOperateMode = 1;  // open, with no break known to be closed
        gChanState.assign(reply.begin(), reply.end());
        TFrmTest dialog(frm);
        dialog.ShowSettings();
        QVERIFY(!dialog.StatesKnown());
        QVERIFY(!dialog.lblUnknownHint->isHidden());
        for (int k = 1; k <= 12; ++k) {
            ThhALed* led = dialog.LedList[static_cast<std::size_t>(k - 1)];
            // The loop follows whatever TimeDisplay holds by default; a break not in use shows
            // grey even when the states are unknown.
            if (gTestParam.TimeDisplay(k) != 1) {
                QCOMPARE(LampCentre(led), QColor(0xC0, 0xC0, 0xC0));
                continue;
            }
            // Orange marks an unknown state, and the tooltip says so in words.
            QCOMPARE(LampCentre(led), QColor(0xFF, 0xB0, 0x00));
            QVERIFY(led->toolTip().contains(QStringLiteral("未知")));
        }
        // Nothing is known, so nothing is suggested.
        QVERIFY(!dialog.TimerFH->isActive());
        // Calling the timer slot by hand shows that even a forced tick asks nothing when the
        // states are unknown.
        dialog.TimerFHTimer();
        QVERIFY(recorder->Messages().size() <= 1);  // the port failure of the start, if any
        for (const TMessage& message : recorder->Messages()) QVERIFY(message.text.find("操作") == std::string::npos);
        // The operation is left as it was, and no set-up is sent because of it.
        QCOMPARE(int(gTestParam.iOperateMode), 1);
    }

    void operationQuestion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("answer");  // TMsgResult
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("operationAfter");
        // Reply 7102050078 has bits 0x0005, so breaks 1 and 3 are closed; a close operation
        // against closed breaks prompts the question to open instead, and Yes changes the
        // operation to 1.
        QTest::newRow("closed breaks, close: open instead") << 3 << QByteArray::fromHex("7102050078") << 0
                                                            << int(TMsgResult::Yes) << "是否做分闸操作！" << 1;
        // The answer No keeps the close operation, so nothing is sent.
        QTest::newRow("closed breaks, close: kept") << 3 << QByteArray::fromHex("7102050078") << 0 << int(TMsgResult::No)
                                                    << "是否做分闸操作！" << 0;
        // Open breaks with an open operation prompt the question to close instead, here for kind
        // 1.
        QTest::newRow("open breaks, open: close instead") << 1 << QByteArray::fromHex("7102000073") << 1
                                                          << int(TMsgResult::Yes) << "是否做合闸操作！" << 0;
        // Open breaks with a close operation agree, so no question is asked.
        QTest::newRow("open breaks, close: nothing to ask") << 3 << QByteArray::fromHex("7102000073") << 0
                                                            << int(TMsgResult::Yes) << "" << 0;
        // Kind 2 has no operation to offer, so closed breaks prompt no question.
        QTest::newRow("life run: nothing to ask") << 2 << QByteArray::fromHex("7102050078") << 0 << int(TMsgResult::Yes)
                                                  << "" << 0;
    }
    void operationQuestion()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, reply);
        QFETCH(int, operation);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, operationAfter);
        // The tweak runs on the rig's parameters before the first frame goes out; SendSetUp is not
        // used here, so any frame taken is one the question caused.
        TInstrumentRig rig({}, [&](TTestParam& p) {
            p.iTestMode = static_cast<std::uint8_t>(kind);
            p.iOperateMode = static_cast<std::uint8_t>(operation);
            p.iTimeDisplay.fill(1);
        });
        gChanState.assign(reply.begin(), reply.end());
        TFrmTest dialog(rig.Frm());
        dialog.ShowSettings();
        // The question is put off by a 500 ms single timer, so it is only armed when a question is
        // due.
        QCOMPARE(dialog.TimerFH->isActive(), !question.isEmpty());
        QCOMPARE(dialog.TimerFH->interval(), 500);
        // The answer has to be queued before the slot runs, because the question is answered as
        // soon as it is asked.
        recorder->QueueAnswer(static_cast<TMsgResult>(answer));
        dialog.TimerFHTimer();
        // A tick stops the timer whatever the outcome, so the question is asked at most once.
        QVERIFY(!dialog.TimerFH->isActive());
        if (question.isEmpty()) {
            QVERIFY(recorder->Messages().empty());
        } else {
            QCOMPARE(recorder->Messages().size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(recorder->Messages()[0].text), question);
            QCOMPARE(recorder->Messages()[0].buttons, TMsgButtons::YesNo);
            QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Information);
        }
        QCOMPARE(int(gTestParam.iOperateMode), operationAfter);
        if (operationAfter != operation) {
            QCOMPARE(dialog.EdtCloseOpenCtrl->text(), operationAfter == 1 ? QStringLiteral("分闸") : QStringLiteral("合闸"));
            // The changed set-up is the 74-byte frame; QTRY is used because the instrument takes
            // it asynchronously.
            QTRY_COMPARE(rig.LastFrameTaken().size(), std::size_t{74});  // the changed set-up, at once
            // Byte 59 of the set-up frame holds the operation.
            QCOMPARE(int(rig.LastFrameTaken()[59]), operationAfter);
        } else {
            // Nothing at all is written when the operation stays: no set-up was sent beforehand
            // either.
            QVERIFY(rig.FramesTaken().empty());
        }
    }

    void sourceCountdownThenTest()
    {
        TInstrumentRig rig({}, [](TTestParam& p) { p.iSourceMode = 1; });
        TFrmTest dialog(rig.Frm());
        dialog.ShowSettings();
        dialog.show();
        QVERIFY(!dialog.BtnTest->isEnabled());

        // Clicking is the real signal path; the later steps call the slots directly.
        dialog.BtnStart->click();
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试(2)"));
        // The whole dialog is disabled during the countdown, so nothing else can start before the
        // source is ready.
        QVERIFY(!dialog.isEnabled());
        QVERIFY(dialog.TimerTest->isActive());
        QVERIFY(!dialog.Image2->isHidden());
        QVERIFY(dialog.Image1->isHidden());
        QCOMPARE(dialog.BtnStart->text(), QStringLiteral("关闭"));
        // SourceOff is already 0 while counting down; the source command went out at the click.
        QCOMPARE(int(dialog.SourceOff()), 0);
        // The source-on frame ends with its sum: 0x1E + 0x01 + 0x01 = 0x20.
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x1E, 0x01, 0x01, 0x20}));
        dialog.TimerTestTimer();
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试(1)"));
        QVERIFY(!dialog.isEnabled());
        dialog.TimerTestTimer();
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        QVERIFY(dialog.isEnabled());
        QVERIFY(dialog.BtnTest->isEnabled());
        QVERIFY(!dialog.TimerTest->isActive());

        // For the time-and-speed kind, the test button accepts and closes the dialog after sending
        // the start frame 0x60 0x00 0x60.
        dialog.BtnTest->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x60, 0x00, 0x60}));
        QVERIFY(recorder->Messages().empty());
    }

    void sourceSwitchedOffAgain()
    {
        TInstrumentRig rig({}, [](TTestParam& p) { p.iSourceMode = 1; });
        TFrmTest dialog(rig.Frm());
        dialog.ShowSettings();
        // Switching on by the slots directly, with no waiting on the countdown timer.
        SwitchSourceOn(dialog);
        // A second press of the same button switches the source off again; there is no countdown
        // this way.
        dialog.BtnStartClick();
        QCOMPARE(dialog.BtnStart->text(), QStringLiteral("开启"));
        QCOMPARE(int(dialog.SourceOff()), 1);
        QVERIFY(!dialog.BtnTest->isEnabled());
        QVERIFY(!dialog.Image1->isHidden());
        QVERIFY(dialog.Image2->isHidden());
        // The off frame has 0x00 as its third byte, so its sum is 0x1F.
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x1E, 0x01, 0x00, 0x1F}));
        QVERIFY(!rig.Instrument().Snapshot().SourceOn());
    }

    void failedSourceCommandChangesNothing()
    {
        // With no port open the source command cannot be written.
        TFrmMain frm;  // no port
        // Clears what constructing frm may have said, such as the port failure at start, so
        // exactly one message is left to check.
        recorder->Clear();
        gTestParam.iSourceMode = 1;
        TFrmTest dialog(frm);
        dialog.ShowSettings();
        dialog.BtnStartClick();
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        QCOMPARE(recorder->Messages()[0].text, std::string("设置电源失败！"));
        QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Error);
        // A failed command leaves the source marked off, the button reading "开启", and no countdown
        // started.
        QCOMPARE(int(dialog.SourceOff()), 1);
        QCOMPARE(dialog.BtnStart->text(), QStringLiteral("开启"));
        QVERIFY(!dialog.TimerTest->isActive());
    }

    void mechanicalLifeRunToTheEnd()
    {
        TInstrumentRig rig(Runs(), [](TTestParam& p) {
            p.iTestMode = 2;
            // Three completed runs end the life test, the count shown at the end.
            p.iM2TestNum = 3;
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        dialog.BtnTest->click();
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("终止"));
        // Running turns 1 and Timer1 polls the progress every 500 ms until a finishing notice
        // comes.
        QCOMPARE(int(dialog.Running()), 1);
        QVERIFY(dialog.Timer1->isActive());
        QCOMPARE(dialog.Timer1->interval(), 500);
        // The count edit is cleared at the start, so the first progress has to fill it.
        QVERIFY(dialog.EdtM1TimeOffset->text().isEmpty());
        // Waits for a count shown while the run still goes on, so a count appearing only at the
        // end would not pass.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.EdtM1TimeOffset->text().endsWith(QStringLiteral(" 次")) && dialog.Running() == 1,
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(dialog.Running()), 0, 10000);  // 'Q': finished
        QCOMPARE(dialog.EdtM1TimeOffset->text(), QStringLiteral("3 次"));
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        QCOMPARE(dialog.BtnStart->text(), QStringLiteral("开启"));
        QVERIFY(!dialog.Timer1->isActive());
        QCOMPARE(rig.FramesTaken().back(), (TByteBuffer{0x60, 0x00, 0x60}));
        // After a finished run, closing sends no stop; the start frame stays the last one taken.
        dialog.reject();
        QCOMPARE(rig.FramesTaken().back(), (TByteBuffer{0x60, 0x00, 0x60}));  // nothing to stop
    }

    void mechanicalLifeRunStopped()
    {
        // The stop goes out well before the next notice: a notice and the stop's reply in one chunk
        // would leave only the notice.
        TSessionOptions options = Runs();
        // Notices 2 s apart keep the stop's reply from sharing a chunk with a notice.
        options.instrument.progressInterval = std::chrono::milliseconds(2000);
        TInstrumentRig rig(options, [](TTestParam& p) {
            p.iTestMode = 2;
            // With the instrument's source in use, the source is switched off after the stop, and
            // "开启" returns only then.
            p.iSourceMode = 1;
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        SwitchSourceOn(dialog);
        dialog.BtnTest->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.EdtM1TimeOffset->text(), QStringLiteral("1 次"), 10000);
        // The same button reads "终止" during a run and stops it.
        dialog.BtnTest->click();  // "终止"
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        QCOMPARE(int(dialog.Running()), 0);
        // The stop frame for a life run is 0x52 0x00 0x52.
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x52, 0x00, 0x52}));
        // Right after the stop the source still reads on; the switch-off waits for the
        // instrument's 'S' notice.
        QCOMPARE(dialog.BtnStart->text(), QStringLiteral("关闭"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.BtnStart->text(), QStringLiteral("开启"), 10000);  // 'S': stopped
        QVERIFY(!dialog.Image1->isHidden());
        QVERIFY(!dialog.Timer1->isActive());
    }

    void closingDuringALifeRunStopsIt()
    {
        TInstrumentRig rig(Runs(), [](TTestParam& p) { p.iTestMode = 2; });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        dialog.BtnTest->click();
        QCOMPARE(int(dialog.Running()), 1);
        // Rejecting during a run stops the polling and sends the life-run stop, with nothing said
        // to the operator.
        dialog.reject();
        QVERIFY(!dialog.Timer1->isActive());
        QCOMPARE(int(dialog.Running()), 0);
        QTRY_COMPARE(rig.LastFrameTaken(), (TByteBuffer{0x52, 0x00, 0x52}));
        QVERIFY(recorder->Messages().empty());
    }

    void lowVoltageRunToTheEnd()
    {
        TInstrumentRig rig(Runs(), [](TTestParam& p) {
            p.iTestMode = 1;
            p.iM1AutoMode = 1;
            p.iM1VoltageOffSet = 5;
            p.iIniVoltage = 60;
            // From 60 V in 5 V steps the voltages are 60, 65, 70 and 75; 75 is the first at or
            // above 71 V, so the run ends there.
            p.iSVoltage = 1;  // 110 V: the breaker answers from 71 V
            p.iSourceMode = 1;
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        // The source must be on before an automatic low-voltage run can start.
        SwitchSourceOn(dialog);
        QCOMPARE(dialog.EdtSourceCtrl->text(), QStringLiteral("60 V"));
        dialog.BtnTest->click();
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("终止"));
        // Waits for a voltage change or the run's end, so a run that shows no progress at all
        // still lets the test reach its checks.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.EdtSourceCtrl->text() != QStringLiteral("60 V") || dialog.Running() == 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(dialog.Running()), 0, 10000);  // 'd': finished
        // The voltage last shown is 75 V, where the breaker answered.
        QCOMPARE(dialog.EdtSourceCtrl->text(), QStringLiteral("75 V"));
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        QCOMPARE(dialog.BtnStart->text(), QStringLiteral("开启"));
        // The finished run leaves the source marked off again.
        QCOMPARE(int(dialog.SourceOff()), 1);
        QVERIFY(!dialog.Timer1->isActive());
    }

    // A manual low-voltage test only sends the start for each press; it neither polls nor closes
    // the dialog.
    void manualLowVoltageStepsStartNoPolling()
    {
        TInstrumentRig rig({}, [](TTestParam& p) {
            p.iTestMode = 1;
            p.iM1AutoMode = 0;
        });
        TFrmTest dialog(rig.Frm());
        dialog.ShowSettings();
        dialog.show();
        dialog.BtnTest->click();
        dialog.BtnTest->click();
        QCOMPARE(int(dialog.Running()), 0);
        QVERIFY(!dialog.Timer1->isActive());
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        // Each of the two clicks wrote its own start frame.
        QTRY_COMPARE(rig.FramesTaken().size(), std::size_t{2});
        QCOMPARE(rig.FramesTaken(), (std::vector<TByteBuffer>{{0x60, 0x00, 0x60}, {0x60, 0x00, 0x60}}));
        QVERIFY(dialog.isVisible());
    }

    void refreshAsksTheInstrument()
    {
        TSessionOptions options;
        // The break-state reply is cut after its first four bytes.
        options.faults = {{TFault::TKind::Cut, 0x71, 0, 4}};
        TInstrumentRig cut(options);
        TFrmTest dialog(cut.Frm());
        dialog.show();
        // States are known before the refresh, so the test can show that a failed refresh makes
        // them unknown.
        gChanState = BreakStateReply({});
        dialog.ShowSettings();
        QVERIFY(dialog.StatesKnown());
        // Four bytes come and then nothing: the wait runs out.
        TFastClock clock;
        TDialogDriver driver;
        // The fast clock starts only after the four bytes are in, so the reply wait runs out
        // quickly without cutting short the bytes before it.
        driver.When([] { return gRxCount == 4; }, [&] { clock.Start(); });
        dialog.BtnRefresh->click();
        QVERIFY(driver.Finished());
        // The four bytes that came are kept in gChanState, but as a short reply they give no known
        // state.
        QCOMPARE(gChanState.size(), std::size_t{4});
        QVERIFY(!dialog.StatesKnown());
        // The query frame is 0x70 0x00 0x70.
        QCOMPARE(cut.FramesTaken().back(), (TByteBuffer{0x70, 0x00, 0x70}));
    }

    void closingTheDialogEndsARefreshWait()
    {
        TSessionOptions options;
        // The break-state reply is held before its first byte until the instrument is released.
        options.holds = {{0x71, 0}};
        TInstrumentRig rig(options);
        TFrmTest dialog(rig.Frm());
        dialog.show();
        TDialogDriver driver;
        int turns = 0;
        // Closes the dialog while the reply is awaited.
        driver.When([] { return gRxState == rsBreakState && gWaitReply == 1; }, [&] { dialog.reject(); });
        // A wait that went on would get its reply many turns of the event loop later.
        driver.When([&] { return ++turns > 2000; }, [&] { rig.Instrument().Release(); });
        dialog.BtnRefresh->click();
        QVERIFY(!dialog.isVisible());
        // Closing ends the wait with no reply, so the states become unknown rather than stale.
        QVERIFY(gChanState.empty());
        QVERIFY(!dialog.StatesKnown());
    }

    void refreshWithASoundReply()
    {
        TInstrumentRig rig({}, [](TTestParam& p) { p.iTimeDisplay.fill(1); });
        TFrmTest dialog(rig.Frm());
        dialog.show();
        dialog.ShowSettings();
        QVERIFY(!dialog.StatesKnown());  // nothing asked yet
        dialog.BtnRefresh->click();
        QVERIFY(dialog.StatesKnown());
        // The rig's breaker is open, so the reply has no bit set and its sum is 0x73.
        QCOMPARE(gChanState, BreakStateReply({}));  // the stand-in's breaker is open
        QCOMPARE(LampCentre(dialog.LedList[0]), QColor(0xC0, 0xC0, 0xC0));
    }

    void stopDuringARefreshGoesOutAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("stop");
        // Each kind has its own stop frame: 0x61 0x00 0x61 for low voltage, 0x52 0x00 0x52 for
        // mechanical life.
        QTest::newRow("low-voltage run") << 1 << QByteArray::fromHex("610061");
        QTest::newRow("mechanical-life run") << 2 << QByteArray::fromHex("520052");
    }
    void stopDuringARefreshGoesOutAtOnce()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, stop);
        // The break-state reply stops after its first two bytes and is never let go on.
        TSessionOptions options = Runs();
        options.holds = {{0x71, 2}};
        TInstrumentRig rig(options, [&](TTestParam& p) {
            p.iTestMode = static_cast<std::uint8_t>(kind);
            p.iM1AutoMode = 1;
            p.iTimeDisplay.fill(1);
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        // These are the states held before the refresh, which the interrupted query must leave as
        // they are.
        gChanState = BreakStateReply({1, 5});
        dialog.ShowSettings();
        dialog.BtnTest->click();
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("终止"));

        TFastClock clock;
        TDialogDriver driver;
        int turns = 0;
        // Presses stop once two bytes of the held reply are in, with the wait still running.
        driver.When([] { return gRxState == rsBreakState && gRxCount == 2; }, [&] { dialog.BtnTest->click(); });
        // A wait that went on after the stop runs out its 120 s at once from here.
        driver.When([&] { return ++turns > 2000; }, [&] { clock.Start(); });
        dialog.BtnRefresh->click();

        // The stop is written at once, while the reply still hangs, instead of after the wait.
        QTRY_COMPARE(rig.LastFrameTaken(), TByteBuffer(stop.begin(), stop.end()));
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        QCOMPARE(int(dialog.Running()), 0);
        // Both buttons are usable again once the wait has ended.
        QVERIFY(dialog.BtnRefresh->isEnabled());
        QVERIFY(dialog.BtnTest->isEnabled());
        QVERIFY(dialog.StatesKnown());
        // The interrupted query changes no lamp: breaks 1 and 5 still show closed.
        QVERIFY(LampsShow(dialog, {1, 5}));
        QVERIFY(recorder->Messages().empty());
    }

    void refreshDuringALifeRunThenTheRunFinishes()
    {
        TInstrumentRig rig(Runs(), [](TTestParam& p) {
            p.iTestMode = 2;
            p.iM2TestNum = 5;
            p.iTimeDisplay.fill(1);
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        dialog.BtnTest->click();
        // The refresh is pressed only after the first count, so the query falls in the middle of
        // the run.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.EdtM1TimeOffset->text(), QStringLiteral("1 次"), 10000);
        dialog.BtnRefresh->click();
        // The reply arrived between progress notices, and the run went on.
        QVERIFY(dialog.StatesKnown());  // the reply came while the run went on
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("终止"));

        QTRY_COMPARE_WITH_TIMEOUT(int(dialog.Running()), 0, 10000);  // 'Q': finished
        // The run reaches the full five counts after the refresh.
        QCOMPARE(dialog.EdtM1TimeOffset->text(), QStringLiteral("5 次"));
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        QVERIFY(!dialog.Timer1->isActive());
        dialog.reject();
        // Writes the marker so the frames can be read whole.
        QVERIFY(AllFramesTaken(rig));
        const std::vector<TByteBuffer> frames = rig.FramesTaken();
        // The frame before the marker is the query, so closing the dialog after the finished run
        // sent no stop.
        QCOMPARE(frames[frames.size() - 2], (TByteBuffer{0x70, 0x00, 0x70}));  // and no stop after it
    }

    void nothingElseStartsDuringARefresh_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("测试, which would start the test") << "BtnTest";
        QTest::newRow("关闭, which would switch the source off") << "BtnStart";
        QTest::newRow("刷新 once more") << "BtnRefresh";
        // A double click on an edit would open the set-up dialog.
        QTest::newRow("a set-up edit") << "EdtTestMode";
    }
    void nothingElseStartsDuringARefresh()
    {
        QFETCH(QString, control);
        TSessionOptions options;
        options.holds = {{0x71, 0}};
        TInstrumentRig rig(options, [](TTestParam& p) {
            p.iTestMode = 3;
            p.iSourceMode = 1;
            p.iOperateMode = 0;  // close
            p.iTimeDisplay.fill(1);
        });
        std::vector<int> opened;
        // Records every set-up page the dialog tries to open, so the test can prove none opened.
        rig.Frm().InstallSetUpDialog([&](int page) { opened.push_back(page); });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The source is switched on first so that "关闭" can be pressed against it.
        SwitchSourceOn(dialog);
        auto* target = dialog.findChild<QWidget*>(control);
        QVERIFY(target);
        QVERIFY(target->isEnabled());
        gChanState = BreakStateReply({1});
        dialog.ShowSettings();
        // The close operation against closed break 1 arms the question before the refresh starts.
        QVERIFY(dialog.TimerFH->isActive());  // a closed break against the close operation

        bool enabledWhileAsking = true;
        bool questionWhileAsking = true;
        TDialogDriver driver;
        // Runs while the held reply is awaited: records whether the target and the question timer
        // are live, presses the target, then releases the reply.
        driver.When([] { return gRxState == rsBreakState && gWaitReply == 1; }, [&] {
            enabledWhileAsking = target->isEnabled();
            questionWhileAsking = dialog.TimerFH->isActive();
            // Buttons are clicked; the edit gets a double click, the way it opens the set-up.
            if (auto* button = qobject_cast<QPushButton*>(target)) button->click();
            else QTest::mouseDClick(target, Qt::LeftButton);
            rig.Instrument().Release();
        });
        dialog.BtnRefresh->click();
        QVERIFY(driver.Finished());
        // The target was disabled during the wait, so the press did nothing.
        QVERIFY(!enabledWhileAsking);
        QVERIFY(!questionWhileAsking);  // it waits for the fresh states
        QVERIFY(dialog.isVisible());
        QVERIFY(opened.empty());
        QVERIFY(target->isEnabled());  // back once the reply is in
        QVERIFY(AllFramesTaken(rig));
        const std::vector<TByteBuffer> frames = rig.FramesTaken();
        // After the set-up: the source on, the one query, and the set-up written by AllFramesTaken.
        QCOMPARE(frames.size(), std::size_t{4});
        QCOMPARE(frames[1], (TByteBuffer{0x1E, 0x01, 0x01, 0x20}));
        QCOMPARE(frames[2], (TByteBuffer{0x70, 0x00, 0x70}));
        QVERIFY(recorder->Messages().empty());
    }

    void aRunFinishedDuringARefreshStartsNothing()
    {
        TSessionOptions options = Runs();
        options.holds = {{0x71, 0}};
        TInstrumentRig rig(options, [](TTestParam& p) {
            p.iTestMode = 2;
            // A large count keeps the run from ending on its own before the query.
            p.iM2TestNum = 100;
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        dialog.BtnTest->click();
        bool offered = true;
        TDialogDriver driver;
        driver.When([] { return gRxState == rsBreakState && gWaitReply == 1; }, [&] {
            // The run's last notice, taken just before the query, is polled inside it.
            gProgressCode = 'Q';
            gProgressValue = 3;
            dialog.Timer1Timer();
            // The test button is disabled while the query waits, so the finished run offers no new
            // start.
            offered = dialog.BtnTest->isEnabled();
            // The click has to do nothing, or a second start frame would be among the frames.
            dialog.BtnTest->click();
            rig.Instrument().Release();
        });
        dialog.BtnRefresh->click();
        QVERIFY(driver.Finished());
        QVERIFY(!offered);
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("测试"));
        // The button is enabled again only once the reply is in.
        QVERIFY(dialog.BtnTest->isEnabled());  // back once the reply is in
        QCOMPARE(int(dialog.Running()), 0);
        QVERIFY(AllFramesTaken(rig));
        const std::vector<TByteBuffer> frames = rig.FramesTaken();
        // After the set-up: the start, the one query, and the set-up written by AllFramesTaken.
        QCOMPARE(frames.size(), std::size_t{4});
        QCOMPARE(frames[1], (TByteBuffer{0x60, 0x00, 0x60}));
        QCOMPARE(frames[2], (TByteBuffer{0x70, 0x00, 0x70}));
    }

    void linkLostDuringARefreshIsSaidOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("during a mechanical-life run") << 2;
        QTest::newRow("time and speed, the operation against the breaks") << 3;
    }
    void linkLostDuringARefreshIsSaidOnce()
    {
        QFETCH(int, kind);
        TSessionOptions options = Runs();
        // The line hangs up at the break-state reply.
        options.faults = {{TFault::TKind::HangUp, 0x71, 0}};
        TInstrumentRig rig(options, [&](TTestParam& p) {
            p.iTestMode = static_cast<std::uint8_t>(kind);
            // With break 2 closed, the close operation arms the question; the hang-up must disarm
            // it.
            p.iOperateMode = 0;  // close, with a break closed
            p.iTimeDisplay.fill(1);
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        gChanState = BreakStateReply({2});
        dialog.ShowSettings();
        // Only kind 2 has a run going during the refresh.
        if (kind == 2) dialog.BtnTest->click();
        dialog.BtnRefresh->click();

        // The lost line closes the port and the status panel shows it.
        QVERIFY(!rig.Frm().PortOpen());
        QCOMPARE(rig.Frm().StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        // Exactly one message is put to the operator, however many parts notice the loss.
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        const TMessage& message = recorder->Messages()[0];
        QCOMPARE(QString::fromStdString(message.text),
                 QStringLiteral("与测试仪的联机已断开！\r\r断口指示灯保持联机中断前的状态，试验设置没有改变。\r\r"
                                "请检查连线，再在“系统”菜单的“通讯设置”中重新选择串口。"));
        // The caption of the message is the program's name.
        QCOMPARE(QString::fromStdString(message.caption), QStringLiteral("TavmeterV1.2"));
        QCOMPARE(message.icon, TMsgIcon::Error);
        QVERIFY(dialog.StatesKnown());
        // The lamps keep the states held before the line went down.
        QVERIFY(LampsShow(dialog, {2}));
        QVERIFY(dialog.BtnRefresh->isEnabled());
        // The question timer is stopped, so no change of operation is offered over the lost line.
        QVERIFY(!dialog.TimerFH->isActive());  // no change of operation to send over a dead line

        // The run's poll finds the line down too, and asking again only finds the port closed.
        QTRY_COMPARE_WITH_TIMEOUT(int(dialog.Running()), 0, 10000);
        dialog.BtnRefresh->click();
        // With the port closed, the second refresh fails at once with its own message.
        QCOMPARE(recorder->Messages().size(), std::size_t{2});
        QCOMPARE(recorder->Messages()[1].text, std::string("检测断口状态失败！"));
        // The failure leaves the lamps unchanged.
        QVERIFY(LampsShow(dialog, {2}));
    }

    void hangUpDuringARunEndsItAndIsSaidOnce_data()
    {
        QTest::addColumn<int>("kind");
        // 'c' for low voltage and 'P' for mechanical life.
        QTest::addColumn<char>("notice");  // the run's first progress notice, where the line goes down
        QTest::newRow("low-voltage run") << 1 << 'c';
        QTest::newRow("mechanical-life run") << 2 << 'P';
    }
    void hangUpDuringARunEndsItAndIsSaidOnce()
    {
        QFETCH(int, kind);
        QFETCH(char, notice);
        TSessionOptions options = Runs();
        // The hang-up happens at the first progress notice of the run.
        options.faults = {{TFault::TKind::HangUp, static_cast<std::uint8_t>(notice), 0}};
        TInstrumentRig rig(options, [&](TTestParam& p) {
            p.iTestMode = static_cast<std::uint8_t>(kind);
            if (kind == 1) {  // an automatic low-voltage run on the instrument's source
                p.iM1AutoMode = 1;
                p.iSourceMode = 1;
            }
        });
        const auto shown = ShownDialog(rig);
        QVERIFY(shown);
        TFrmTest& dialog = *shown;
        // An automatic low-voltage run needs the source on before it can start.
        if (kind == 1) SwitchSourceOn(dialog);
        dialog.BtnTest->click();
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("终止"));
        // Waits for the port to close, then for the poll to end the run.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.Frm().PortOpen(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(dialog.Running()), 0, 10000);
        QVERIFY(!dialog.Timer1->isActive());
        // One message, which says the last progress shown may not be the end of the run.
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        const TMessage& message = recorder->Messages()[0];
        QCOMPARE(QString::fromStdString(message.text),
                 QStringLiteral("与测试仪的联机已断开！\r\r框中是联机中断前收到的最后进度；测试仪上的试验是否仍在进行，无法得知。\r\r"
                                "请检查连线，再在“系统”菜单的“通讯设置”中重新选择串口。"));
        QCOMPARE(message.icon, TMsgIcon::Error);
        QCOMPARE(rig.Frm().StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        dialog.reject();  // nothing is written to the dead line, and nothing more is said
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
    }

    void doubleClickOpensTheSetUpPage_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("kind");
        // -1 marks an edit that opens no set-up page for that kind.
        QTest::addColumn<int>("page");  // -1: nothing opens
        const struct {
            const char* edit;
            // One page for each kind, in the order 1, 2, 3.
            int pages[3];  // kinds 1, 2, 3
        } rows[] = {
            {"EdtTestMode", {6, 3, 3}},      {"EdtM1AutoMode", {6, 3, 1}},    {"EdtVoltageOffset", {6, 3, 2}},
            {"EdtM1TimeOffset", {6, -1, 2}}, {"EdtCloseOpenCtrl", {3, 3, 3}}, {"EdtSourceCtrl", {4, 4, 4}},
        };
        // Six edits by three kinds make eighteen rows.
        for (const auto& r : rows)
            for (int kind = 1; kind <= 3; ++kind)
                QTest::addRow("%s, kind %d", r.edit, kind) << QString::fromLatin1(r.edit) << kind << r.pages[kind - 1];
    }
    void doubleClickOpensTheSetUpPage()
    {
        QFETCH(QString, edit);
        QFETCH(int, kind);
        QFETCH(int, page);
        TInstrumentRig rig({}, [&](TTestParam& p) { p.iTestMode = static_cast<std::uint8_t>(kind); });
        std::vector<int> opened;
        rig.Frm().InstallSetUpDialog([&](int shown) {
            opened.push_back(shown);
            // Stands for a change the operator made on the page: operation 3.
            gTestParam.iOperateMode = 3;  // what the operator changed there
        });
        TFrmTest dialog(rig.Frm());
        dialog.ShowSettings();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* target = dialog.findChild<QLineEdit*>(edit);
        QVERIFY(target);
        QTest::mouseDClick(target, Qt::LeftButton);
        if (page < 0) {
            QVERIFY(opened.empty());
            // Nothing opened, so no set-up was sent either.
            QVERIFY(rig.FramesTaken().empty());
            return;
        }
        QCOMPARE(opened, std::vector<int>{page});
        // The dialog reads the changed parameters back: operation 3 shows "分合"; kind 2 hides the
        // operation pair, so it is not checked there.
        if (kind != 2) QCOMPARE(dialog.EdtCloseOpenCtrl->text(), QStringLiteral("分合"));
        // After the page is closed the set-up is sent again, with operation 3 in byte 59.
        QTRY_COMPARE(rig.LastFrameTaken().size(), std::size_t{74});
        QCOMPARE(int(rig.LastFrameTaken()[59]), 3);
    }
};

// Makes the application object and runs each private slot; the moc include builds the meta-object
// for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestControlTest)
#include "TestControlTest.moc"
