#include "UPrintServiceWait.h"

#include <memory>

#include "link/DelayMs.h"
#include "ui/UProcess.h"

namespace {

// A wait shorter than this shows no window: most answers come within a few milliseconds.
constexpr std::chrono::milliseconds kMoment{300};
constexpr int kStepMs = 10;

}  // namespace

TServiceWaitEnd WaitForPrintService(QWidget* owner, const QString& tip, std::chrono::milliseconds bound,
                                    const std::function<bool()>& finished, const std::function<bool()>& giveUp,
                                    TServiceCall& call)
{
    using TClock = std::chrono::steady_clock;
    const TClock::time_point start = TClock::now();
    const int steps = static_cast<int>(bound.count() / kStepMs);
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
            process->SetProgressRange(0, steps);
        }
        const bool cancelled = process ? process->Step(1, static_cast<int>(waited.count() / kStepMs)) : (DelayMs(kStepMs), false);
        if (cancelled || giveUp()) {
            call.Abandon();
            return TServiceWaitEnd::Cancelled;
        }
    }
}
