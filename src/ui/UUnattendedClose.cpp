#include "UUnattendedClose.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <vector>

#include "UMain.h"
#include "UMessageBox.h"
#include "UProcess.h"
#include "UQtMainThread.h"

namespace {
constexpr std::chrono::milliseconds kTick{20};
}  // namespace

TUnattendedClose::TUnattendedClose(TFrmMain& frm, const TQtMainThread& mainThread, int topLoopLevel)
    : FFrm(frm), FMainThread(mainThread), FTopLoopLevel(topLoopLevel)
{
    FTicks.setInterval(kTick);
    connect(&FTicks, &QTimer::timeout, this, &TUnattendedClose::Tick);
}

void TUnattendedClose::Request(std::chrono::steady_clock::time_point arrival)
{
    if (FRequested) {
        if (arrival - FFirstRequest >= kSameRequest) End();
        return;
    }
    FRequested = true;
    FFirstRequest = arrival;
    AnswerMessagesOnStandardError();
    FFrm.BeginUnattendedClose();
    // The stops first: should standard error be gone, nothing said there may come before them.
    AskWindowsToClose();
    FFrm.SetAsideUnattended();
    FTicks.start();
}

void TUnattendedClose::Tick()
{
    if (FDone) return;
    if (CommandsReturned()) {
        Finish();
        return;
    }
    if (std::chrono::steady_clock::now() - FFirstRequest >= kWindowsDeadline) {
        End();
        return;
    }
    AskWindowsToClose();  // a command that went on may have opened another
}

// Each window as its own close would: the test-control dialog stops a run and the test run then
// switches the source off, a cancelled progress window ends its wait (an acquisition sends its end
// command), a transfer stops at its Cancel.
void TUnattendedClose::AskWindowsToClose()
{
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &FFrm && window->isVisible()) windows.emplace_back(window);
    for (const QPointer<QWidget>& window : windows) {
        if (!window || !window->isVisible()) continue;
        if (auto* process = qobject_cast<TFrmProcess*>(window.data()))
            process->BtnCancel->click();
        else if (auto* dialog = qobject_cast<QDialog*>(window.data()))
            dialog->reject();
        else
            window->close();
    }
}

// Ticks also come inside the waits and dialogs of a command; only once they have all returned is
// nothing of the program left to run after the port has closed.
bool TUnattendedClose::CommandsReturned() const
{
    return QThread::currentThread()->loopLevel() <= FTopLoopLevel && FMainThread.PumpDepth() == 0;
}

void TUnattendedClose::Finish()
{
    FDone = true;
    FTicks.stop();
    FFrm.CloseUnattended();
    if (Quit) Quit();
}

void TUnattendedClose::End()
{
    if (FDone) return;
    FDone = true;
    FTicks.stop();
    FFrm.EndUnattended();
    if (EndNow) EndNow();
}
