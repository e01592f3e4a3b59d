#include "UTestRun.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "AcquisitionPlan.h"
#include "LinkLostMessage.h"
#include "ReplyWait.h"
#include "UTest.h"
#include "UTestDate.h"
#include "analysis/SampleAccess.h"
#include "core/UDataCenter.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "platform/CloseRequest.h"
#include "platform/Messages.h"
#include "ui/UChartPanel.h"
#include "ui/UHexPage.h"
#include "ui/UMain.h"
#include "ui/UProcess.h"

namespace {

constexpr int kProgressSteps = 12000;
constexpr int kEndAckSteps = 100;

// The pauses of the run that handle no events: the instrument takes its time between frames.
void PlainSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void ShowError(const char* text) { ShowMessage(text, kMsgCaption, TMsgIcon::Error); }

// What a lost link leaves: before the test, the test in memory; during the acquisition, only curves
// that are not shown (the buffers were emptied for it, and a test from a file left the screen).
constexpr const char* kKeptBeforeTest = "测试尚未开始，内存中的测试数据没有改动。";
constexpr const char* kKeptDuringAcquisition = "本次测试的数据没有全部读取，没有显示，也没有保存；已保存的测试文件不受影响。";

void ArmReply(std::uint8_t state)
{
    gRxCount = 0;
    gRxState = state;
    gWaitReply = 1;
}

}  // namespace

TTestRun::~TTestRun() { CloseProgress(); }

void TTestRun::ActTestExecute()
{
    FFrm.ActTest->setEnabled(false);
    if (SetAsideTestInMemory()) RunTest();
    FFrm.UpdateCaption();
    FFrm.UpdateFileActions();
    FFrm.EnableTestActions();
}

bool TTestRun::SetAsideTestInMemory()
{
    if (gDataValid != 1 || gDataSaved != 0) return true;
    // A measurement may not be repeatable: when the operator wanted it kept and it was not saved
    // (the file dialog cancelled, the save failed), no test starts and the test stays.
    if (!FFrm.MayReplaceTestInMemory()) return false;
    gDataSaved = 0;
    gDataValid = 0;
    gTestFileName = kNewTestFileName;  // the test left memory: the caption names none until one arrives
    FFrm.ArrangeResultColumns();
    FFrm.UpdateFileActions();
    FFrm.UpdateCaption();
    FFrm.ClearTestData();
    FFrm.ClearResultFields();
    return true;
}

// A signal during one of the pauses: the program closes, and nothing more of the run opens or starts.
void TTestRun::RunTest()
{
    PlainSleep(100);
    if (CloseRequested()) return;
    TParamFrame frame;
    BuildParamFrame(frame);
    if (!Write(frame.data(), frame.size())) {
        ShowError("发送参数失败！");
        return;
    }
    PlainSleep(500);
    if (CloseRequested()) return;
    try {
        if (!CheckBreakStates()) return;
    } catch (const std::exception&) {
        CloseProgress();  // the dialog opens without a fresh break state
    }
    if (CloseRequested()) return;

    int result = QDialog::Rejected;
    {
        TFrmTest dialog(FFrm);  // gone when closed: none of its timers outlives it
        dialog.ShowSettings();
        result = dialog.exec();
    }
    if (result == QDialog::Accepted) {
        FFrm.ArrangeResultColumns();
        ResetSampleArrays();
        AcquireTestData();
        return;
    }
    PlainSleep(1000);
    const TByteBuffer sourceOff = CommandFrame(cmdSourcePower, {0});
    Write(sourceOff.data(), sourceOff.size());  // a failure here is not reported
}

// True when the test-control dialog is to open.
bool TTestRun::CheckBreakStates()
{
    const QString tip = QStringLiteral("正在检测断口状态，请稍候...");
    OpenProgress(&tip, 2);
    const TByteBuffer query = CommandFrame(cmdGetBreakState);
    if (!Write(query.data(), query.size())) {
        ShowError("检测断口状态失败！");
        CloseProgress();
        return false;
    }
    gRxCount = 0;
    gChanState.clear();
    gRxState = rsBreakState;
    gWaitReply = 1;
    for (int r = 1; r <= kProgressSteps; ++r) {
        if (StepProgress(1, r)) {
            CloseProgress();
            gWaitReply = 0;
            return true;
        }
        if (gWaitReply == 0) {
            CloseProgress();
            return true;
        }
        if (LineDown()) {  // nobody left to test with
            CloseProgress();
            ShowLinkLost(kKeptBeforeTest);
            return false;
        }
    }
    CloseProgress();
    return false;
}

bool TTestRun::AcquireTestData()
{
    OpenProgress(nullptr, 16);

    ArmReply(rsTestDone);
    gTestDone = 0;
    if (const TWaitEnd end = AwaitReply(0); end != TWaitEnd::Arrived) return AbandonAcquisition(end);

    const std::vector<TChannelRequest> requests = AcquisitionRequests(gTestParam);
    for (const TChannelRequest& request : requests) {
        const int i = request.channel;
        if (LineDown()) {  // hung up right after the last reply
            CloseProgress();
            return AbandonAcquisition(TWaitEnd::LinkLost);
        }
        if (!Write(request.command.data(), request.command.size())) {
            ShowError("发送获取数据命令失败！");
            CloseProgress();
            return AbandonAcquisition(TWaitEnd::Cancelled);
        }
        ArmReply(static_cast<std::uint8_t>(i));
        if (const TWaitEnd end = AwaitReply(i + 1); end != TWaitEnd::Arrived) return AbandonAcquisition(end);
        if (FullStep(i + 1)) {  // the curve is in: the instrument waits for no end command
            CloseProgress();
            return AbandonAcquisition(TWaitEnd::Cancelled);
        }
    }

    gDataSaved = 0;
    gDataValid = 1;
    gTestParam.strTestDate = TestDateText(QDateTime::currentDateTime());
    gCursorIndex = 0;
    ShowAcquiredData(requests);
    return true;
}

TWaitEnd TTestRun::AwaitReply(int count)
{
    for (int r = 1;; ++r) {
        if (StepProgress(count, r)) {
            CloseProgress();
            if (LineDown()) return TWaitEnd::LinkLost;  // nobody to tell the end of the test
            return SendEndCommand() ? TWaitEnd::Cancelled : TWaitEnd::LinkLost;
        }
        if (gWaitReply == 0) return TWaitEnd::Arrived;
        if (LineDown()) {
            CloseProgress();
            return TWaitEnd::LinkLost;
        }
    }
}

void TTestRun::ShowAcquiredData(const std::vector<TChannelRequest>& requests)
{
    std::string errors;
    for (const TChannelRequest& request : requests) {
        const int i = request.channel;
        const TByteBuffer& buffer = ChannelBuffer(i);
        gCalcSum = 0;
        gRecvSum = 0;
        THexPage* page = FFrm.HexPage();
        page->Memo(i)->SetText(BytesToHexText(buffer));
        page->CountLabel(i)->setText(QString::number(buffer.size()));
        gRecvSum = AccumulateChecksum(buffer, true, gCalcSum);
        if (gCalcSum != gRecvSum) errors += ChannelErrorWord(i);
        page->ChecksumLabel(i)->setText(QString::fromStdString(ChecksumText(gCalcSum)));
    }
    // The same margin a file of this test time gets when opened: the results must not depend on
    // which test was in memory before.
    gDataEndMargin = gTestParam.iM3TestTime <= 5 ? 5 : 14;
    FFrm.ClearResultFields();
    FFrm.CalculateAndShow();
    FFrm.DrawChart();
    FFrm.ShowTestInfo();
    CloseProgress();
    if (!errors.empty()) ShowError((errors + "出错！").c_str());
}

// After the buffers were emptied for this acquisition, a test from a file that is still on screen is
// no longer the one in memory: it leaves the screen, so that no save or report mixes its settings
// with the curves that did arrive (they stay in their buffers). The file itself is untouched. A lost
// link is said once the screen shows what is left.
bool TTestRun::AbandonAcquisition(TWaitEnd end)
{
    if (gDataValid == 1) {
        gDataValid = 0;
        gTestFileName = kNewTestFileName;
        FFrm.ClearResultFields();
        FFrm.ChartPanel()->ClearChart();
    }
    if (end == TWaitEnd::LinkLost) ShowLinkLost(kKeptDuringAcquisition);
    return false;
}

bool TTestRun::SendEndCommand()
{
    try {
        const TByteBuffer end = CommandFrame(cmdEndTest);
        if (!Write(end.data(), end.size())) {
            ShowError("发送结束命令失败！");
            return true;
        }
        ArmReply(rsEndAck);
        for (int step = 0; step < kEndAckSteps && gWaitReply == 1 && !LineDown(); ++step)
            WaitReplyStep([this] { return LineDown(); });
        return gWaitReply == 0 || !LineDown();
    } catch (const std::exception&) {
        return true;  // the test is abandoned whatever the instrument said
    }
}

void TTestRun::OpenProgress(const QString* tip, int countMax)
{
    CloseProgress();
    FProcess = new TFrmProcess(&FFrm);
    // Modal while it shows: the test in memory cannot be opened over, or saved half-fetched, during
    // the wait; Cancel still answers.
    FProcess->setWindowModality(Qt::ApplicationModal);
    if (tip) FProcess->SetTip(*tip);
    FProcess->SetCountRange(1, countMax);
    FProcess->SetProgressRange(1, kProgressSteps);
    FProcess->show();
}

bool TTestRun::StepProgress(int count, int progress)
{
    FProcess->SetPositions(count, std::min(progress, kProgressSteps));  // beyond the range: a full bar
    FProcess->show();
    FProcess->repaint();
    WaitReplyStep([this] { return FProcess.isNull() || FProcess->Cancelled() || LineDown(); });
    return FProcess.isNull() || FProcess->Cancelled();
}

bool TTestRun::FullStep(int count)
{
    return FProcess.isNull() || FProcess->Step(count, kProgressSteps);
}

void TTestRun::CloseProgress()
{
    if (FProcess) FProcess->close();  // closing frees it
    FProcess = nullptr;
}

bool TTestRun::LineDown() const { return !FFrm.PortOpen(); }

bool TTestRun::Write(const void* bytes, std::size_t length)
{
    return FFrm.Comm().WriteCommData(bytes, static_cast<std::uint16_t>(length));
}

void InstallTestRun(TFrmMain& frm)
{
    frm.InstallCommand(TMainCommand::Test, [&frm] { TTestRun(frm).ActTestExecute(); });
}
