#include "UPrintServiceWait.h"

#include <QPointer>

#include "link/DelayMs.h"
#include "platform/CloseRequest.h"
#include "platform/MainThread.h"
#include "ui/UInputHold.h"
#include "ui/UProcess.h"

namespace {

using TClock = std::chrono::steady_clock;

// A wait shorter than this shows no window: most answers come within a few milliseconds.
constexpr std::chrono::milliseconds kMoment{300};
constexpr std::uint16_t kStepMs = 10;
constexpr std::chrono::milliseconds kStep{kStepMs};

}  // namespace

void WakeTheWindow()
{
    MainThread().Post([] {});
}

TServiceWaitEnd WaitForPrintService(QWidget& mainWindow, const QString& tip, std::chrono::milliseconds bound,
                                    const std::function<bool()>& finished, TServiceCall& call)
{
    const TClock::time_point start = TClock::now();
    TInputHold hold(mainWindow);
    // Closed by the operator or the window manager, the window frees itself: that is its Cancel.
    QPointer<TFrmProcess> process;
    bool shown = false;
    const auto end = [&](TServiceWaitEnd how) {
        if (how != TServiceWaitEnd::Answered) call.Abandon();
        if (process) process->close();
        return how;
    };
    for (;;) {
        if (finished()) return end(TServiceWaitEnd::Answered);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
        if (waited >= bound) return end(TServiceWaitEnd::TimedOut);
        if (!shown && waited >= kMoment) {
            shown = true;
            process = new TFrmProcess(&mainWindow);
            hold.Admit(process);
            process->SetTip(tip);
            process->SetCountRange(1, 1);
            process->SetProgressRange(0, static_cast<int>(bound / kStep));
        }
        if (process) {
            process->SetPositions(1, static_cast<int>(waited / kStep));
            process->show();
            process->repaint();
        }
        DelayMsUntil(kStepMs, finished);  // the answer ends the step at once
        // The program closing (a signal, the main window's close) gives up as Cancel does.
        const bool cancelled = shown && (!process || process->Cancelled());
        if (cancelled || hold.CloseAsked() || CloseRequested()) return end(TServiceWaitEnd::Cancelled);
    }
}
