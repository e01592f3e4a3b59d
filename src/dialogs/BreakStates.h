#pragma once
// How the test-control dialog reads the break-state reply: each enabled break closed, open or, when
// no sound reply is in, unknown. No windows here.

#include <cstdint>

#include "core/UDataCenter.h"

enum class TBreakLook {
    Disabled,  // the break is not in use
    Open,
    Closed,
    Unknown,   // no reply, or one that is cut short or corrupted
};

// gChanState holds a whole reply: 'q' 02 b2 b3 and the sum of those four bytes.
bool BreakStateReplySound(const TByteBuffer& reply);

// Break k = 1..12 (A1..C4) by the settings' break enables and the last reply.
TBreakLook BreakLook(const TTestParam& param, const TByteBuffer& reply, int k);
