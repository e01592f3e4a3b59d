/*
 * Turns part 0 of a stored record into the test in memory. The name comes from coded bytes at
 * offset 3, each parameter from its slot at offset 27, and each of the twelve contact channels is
 * rebuilt from its own 256-byte run block by ExpandContactRuns.
 */
#include "InstrumentRecord.h"

#include <algorithm>

#include "ReceiveStateMachine.h"
#include "SwitchTypeWire.h"

void DecodeInstrumentRecord(std::string& name)
{
    name.clear();
    if (gRecordData.size() < static_cast<std::size_t>(kRecordHeaderSize)) return;
    const std::uint8_t* record = gRecordData.data();
    name = DecodeInstrumentName(record + kRecordNameOffset, kSwitchNameCodes, 2);

    std::size_t at = kRecordParamOffset;
    // Each field takes only the byte of its slot, stepping by two, so the 46 slots span bytes 27
    // to 117.
    VisitRecordParameters(gTestParam, [&](auto& field) {
        field = record[at];
        at += 2;
    });

    // The same length a live contact reply has, so the rebuilt channel looks like one.
    const std::size_t length = static_cast<std::size_t>(SampleCount()) + 5;
    for (int k = 1; k <= kBreakCount; ++k) {
        TByteBuffer& channel = gChanData[static_cast<std::size_t>(k)];
        channel.resize(length);
        // Block k starts at 119 + 256·(k − 1); channel 12 ends at 119 + 3072 = 3191, the last byte
        // of a 3192-byte part.
        const std::uint8_t* block = record + kContactRunBlockOffset + kContactRunBlockSize * static_cast<std::size_t>(k - 1);
        ExpandContactRuns(channel, TContactRunBlock(block, kContactRunBlockSize));
    }
}

void ExpandContactRuns(TByteBuffer& dest, TContactRunBlock block)
{
    constexpr std::size_t kFirstSample = 4;
    if (dest.size() <= kFirstSample) return;
    const std::size_t end = dest.size();  // one past the last index
    // Each position is read low byte first from the first two bytes of its 4-byte entry.
    auto position = [&](std::size_t j) { return block[4 * j] | (block[4 * j + 1] << 8); };

    std::size_t w = kFirstSample;
    for (std::size_t j = 0; j + 1 < kContactRunEntries; ++j) {
        const int p = position(j);
        const int q = position(j + 1);
        const std::uint8_t value = block[4 * j + 2];
        // Two equal positions end the list: the current value fills every index left in dest.
        if (q == p) {
            if (w < end) std::fill(dest.begin() + static_cast<std::ptrdiff_t>(w), dest.end(), value);
            return;
        }
        if (q > p) {
            // The run is cut to the room left in dest. Entries whose next position is lower are
            // skipped and write nothing.
            const std::size_t run = std::min<std::size_t>(static_cast<std::size_t>(q - p), end > w ? end - w : 0);
            std::fill_n(dest.begin() + static_cast<std::ptrdiff_t>(w), run, value);
            w += run;
        }
    }
}
