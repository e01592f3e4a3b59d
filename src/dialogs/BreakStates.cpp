/*
 * Checks the break-state reply by size, two leading bytes and a trailing byte sum, then reads one
 * bit per break from the bytes after the header.
 */
#include "BreakStates.h"

#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"

bool BreakStateReplySound(const TByteBuffer& reply)
{
    return reply.size() == kBreakStateReplySize && reply[0] == 0x71 && reply[1] == 0x02 &&
           ByteSum(reply, kBreakStateReplySize - 1) == reply[kBreakStateReplySize - 1];
}

TBreakLook BreakLook(const TTestParam& param, const TByteBuffer& reply, int k)
{
    // The enable is tested before the reply, so a disabled break reads Disabled even when no sound
    // reply has come.
    if (param.TimeDisplay(k) != 1) return TBreakLook::Disabled;
    if (!BreakStateReplySound(reply)) return TBreakLook::Unknown;
    // Break k takes bit (k-1)%8 of byte 2+(k-1)/8: k = 1 is byte 2 bit 0, k = 10 is byte 3 bit 1.
    const std::uint8_t bits = reply[static_cast<std::size_t>(2 + (k - 1) / 8)];
    return (bits >> ((k - 1) % 8)) & 1 ? TBreakLook::Closed : TBreakLook::Open;
}
