#include "UPrintServiceWait.h"

#include <memory>

#include "link/DelayMs.h"
#include "platform/MainThread.h"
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

TServiceWaitEnd WaitForPrintService(QWidget* owner, const QString& tip, std::chrono::milliseconds bound,
                                    const std::function<bool()>& finished, const std::function<bool()>& giveUp,
                                    TServiceCall& call)
{
    const TClock::time_point start = TClock::now();
    std::unique_ptr<TFrmProcess> process;
    for (;;) {
        if (finished()) return TServiceWaitEnd::Answered;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
        if (waited >= bound) {
            call.Abandon();
            return TServiceWaitEnd::TimedOut;
        }
        if (!process && waited >= kMoment) {
            process = std::make_unique<TFrmProcess>(owner);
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
        if ((process && process->Cancelled()) || giveUp()) {
            call.Abandon();
            return TServiceWaitEnd::Cancelled;
        }
    }
}
