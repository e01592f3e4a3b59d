#include "ContactTiming.h"

#include <algorithm>

#include "Arithmetic.h"
#include "SampleAccess.h"

namespace {

// Last frame position a whole-channel scan visits.
std::int32_t LastFramePosition(const TByteBuffer& Buf, std::int32_t Len)
{
    const std::int64_t len = std::min<std::int64_t>(Len, static_cast<std::int64_t>(Buf.size()));
    return static_cast<std::int32_t>(len - EndMargin() - 2);
}

bool Enabled(int k) { return gTestParam.TimeDisplay(k) == 1; }

// First i in iOpenCloseDelay x 10 .. LastScanIndex() with Met(i); 0 when none.
template <typename Condition>
std::int32_t FirstAfterDelay(Condition Met)
{
    const std::int32_t last = LastScanIndex();
    std::int32_t i = Mul32(gTestParam.iOpenCloseDelay, 10);
    if (i < 0 && i <= last) {
        // Every index before the record reads the same samples (0): one look stands for them all, and a
        // delay read from a damaged file cannot make the scan run for billions of steps.
        if (Met(i)) return i;
        i = 0;
    }
    for (; i <= last; ++i)
        if (Met(i)) return i;
    return 0;
}

// Largest of PerBreak(k) over the enabled breaks; 0 when none is enabled.
template <typename PerBreak>
std::int32_t LatestOverEnabled(PerBreak Instant)
{
    bool any = false;
    std::int32_t latest = 0;
    for (int k = 1; k <= kBreakCount; ++k) {
        if (!Enabled(k)) continue;
        const std::int32_t t = Instant(k);
        if (!any || t > latest) latest = t;
        any = true;
    }
    return latest;
}

}  // namespace

std::int32_t FindContactChange(const TByteBuffer& Buf, std::int32_t Len)
{
    const auto op = gTestParam.iOperateMode;
    if (Len <= 0 || op > 1) return 0;
    const std::int32_t last = LastFramePosition(Buf, Len);
    for (std::int32_t p = 4; p <= last; ++p) {
        const std::uint8_t b = Buf[static_cast<std::size_t>(p)];
        if (op == 0 ? b > 96 : b < 96) return p - 4;
    }
    return 0;
}

std::int32_t GetBreakChangeIndex(std::uint8_t Ch)
{
    if (Ch < 1 || Ch > kBreakCount) return 0;
    const TByteBuffer& buf = gChanData[Ch];
    return FindContactChange(buf, static_cast<std::int32_t>(buf.size()));
}

std::int32_t CountBounces(const TByteBuffer& Buf, std::int32_t Len, std::int32_t& Span)
{
    Span = 0;
    const auto op = gTestParam.iOperateMode;
    if (op > 1) return 0;
    // "Final" is the state the operation leaves the contact in: closed for a close, open for an open.
    auto isFinal = [op](std::uint8_t b) { return op == 0 ? b > 96 : b < 96; };
    auto isLeft = [op](std::uint8_t b) { return op == 0 ? b < 96 : b > 96; };

    const std::int32_t last = LastFramePosition(Buf, Len);
    std::int32_t first = 4;
    while (first <= last && !isFinal(Buf[static_cast<std::size_t>(first)])) ++first;
    if (first > last) return 0;

    std::int32_t count = 0;
    std::int32_t lastReturn = first;  // a bounce that never returns spans nothing
    bool inFinal = true;
    for (std::int32_t p = first + 1; p <= last; ++p) {
        const std::uint8_t b = Buf[static_cast<std::size_t>(p)];
        if (inFinal && isLeft(b)) {
            ++count;
            inFinal = false;
        } else if (!inFinal && isFinal(b)) {
            inFinal = true;
            lastReturn = p;
        }
    }
    if (count != 0) Span = lastReturn - first;
    return count;
}

std::int32_t FindContactFrom(std::int32_t Channel, bool Closed)
{
    const std::int32_t last = LastScanIndex();
    for (std::int32_t i = 0; i <= last; ++i) {
        const std::int32_t s = ContactSample(i, Channel);
        if (Closed ? s > 96 : s < 96) return i;
    }
    return 0;
}

std::int32_t FindContactBack(std::int32_t Channel, bool Closed)
{
    for (std::int32_t i = LastScanIndex(); i >= 0; --i) {
        const std::int32_t s = ContactSample(i, Channel);
        if (Closed ? s > 96 : s < 96) return i + 1;
    }
    return 1;
}

std::int32_t LatestContactAfterDelay()
{
    return LatestOverEnabled([](int k) { return FirstAfterDelay([k](std::int32_t i) { return ContactSample(i, k) > 96; }); });
}

std::int32_t LatestCurrentDropAfterDelay()
{
    // The drop does not depend on the break: every enabled break gets the same instant.
    const std::int32_t trigger = Mul32(gTestParam.iTrigCurrent, 100);
    const std::int32_t drop = FirstAfterDelay([trigger](std::int32_t i) { return RawToCurrent(CurrentSample(i)) < trigger; });
    return LatestOverEnabled([drop](int) { return drop; });
}

std::int32_t LatestResistanceAfterDelay()
{
    const std::int32_t level = ResistanceToRaw(gTestParam.iMinRes);
    return LatestOverEnabled([level](int k) { return FirstAfterDelay([k, level](std::int32_t i) { return ContactSample(i, k) > level; }); });
}
