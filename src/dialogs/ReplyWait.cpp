#include "ReplyWait.h"

#include "core/UDataCenter.h"
#include "link/DelayMs.h"
#include "platform/MainThread.h"

namespace {

constexpr std::uint32_t kStepMs = 10;

}  // namespace

void WaitReplyStep(const std::function<bool()>& stop)
{
    const std::uint32_t start = TickCount();
    for (;;) {
        if (gWaitReply == 0 || (stop && stop())) return;
        const std::uint32_t elapsed = TickCount() - start;
        if (elapsed >= kStepMs) return;
        MainThread().ProcessPending(std::chrono::milliseconds(kStepMs - elapsed));
    }
}
