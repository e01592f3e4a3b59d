/*
 * Builds and checks instrument frames. ByteSum and AccumulateChecksum compute 8-bit sums.
 * CommandFrame lays out code, count, data and sum for short commands. BuildParamFrame writes
 * gTestParam into the fixed 74-byte parameter frame in the instrument's field order.
 * BytesToHexText renders bytes for display.
 */
#include "Frames.h"

std::uint8_t ByteSum(std::span<const std::uint8_t> bytes, std::size_t count)
{
    if (bytes.empty()) return 0;
    if (count > bytes.size()) count = bytes.size();
    // Starting from the first byte rather than zero is what makes a count of 0 still return
    // bytes[0].
    std::uint8_t sum = bytes[0];
    for (std::size_t i = 1; i < count; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

std::uint8_t AccumulateChecksum(std::span<const std::uint8_t> frame, bool excludeLast, std::uint8_t& sum)
{
    if (frame.empty()) return 0;
    // Safe only because the empty case returned above; an empty frame would otherwise make size()
    // - 1 wrap.
    const std::size_t end = excludeLast ? frame.size() - 1 : frame.size();
    // A 32-bit total cannot overflow for any frame that fits in memory here, and truncation to 8
    // bits gives the sum modulo 256.
    std::uint32_t total = sum;
    for (std::size_t i = 0; i < end; ++i) total += frame[i];
    sum = static_cast<std::uint8_t>(total);
    return frame.back();
}

TByteBuffer CommandFrame(TCommand code, std::initializer_list<std::uint8_t> data)
{
    TByteBuffer frame;
    // Code, count and sum are the three bytes around the data.
    frame.reserve(data.size() + 3);
    frame.push_back(code);
    frame.push_back(static_cast<std::uint8_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    // The sum covers code, count and data. For cmdSourcePower with data {1}: 0x1E + 0x01 + 0x01 =
    // 0x20, giving the frame 1E 01 01 20.
    frame.push_back(ByteSum(frame));
    return frame;
}

void BuildParamFrame(TParamFrame& frame)
{
    const TTestParam& p = gTestParam;
    std::size_t at = 0;
    // The write position is shared by put and putWord, so the order of the calls below fixes each
    // field's offset in the frame.
    auto put = [&](std::uint8_t byte) { frame[at++] = byte; };
    auto putWord = [&](std::int32_t value) {
        put(HighByte(value));
        put(LowByte(value));
    };

    put(cmdSetParams);
    // 71 data bytes: the frame's 74 less the code, the count and the sum.
    put(static_cast<std::uint8_t>(kParamFrameSize - 3));
    put(p.iTestMode);
    put(p.iM1AutoMode);
    put(p.iM1VoltageOffSet);
    put(p.iM1TimeOffSet);
    put(p.iTestEndOpenClose);
    put(p.iTestEndOpen);
    put(p.iTestEndVoltage);
    put(p.iM2TimeOffSet);
    putWord(p.iM2TestNum);
    put(p.iSourceMode);
    put(p.iSVoltage);
    put(p.iVoltagepercent);
    put(p.iM3TestTime);
    put(p.iM3TestEntry);
    put(p.iTouchType);
    put(LowByte(p.iMinRes));
    put(p.iMaxRes);
    put(p.iMinCRes);
    put(p.iMaxCRes);
    put(p.iFixedParam);
    putWord(p.iTestResLength);
    putWord(p.iTestResDistance);
    put(p.iResSetup);
    put(p.iTrigModeVoltage);
    put(p.iTrigVoltage);
    put(p.iTrigModeCurrent);
    put(LowByte(p.iTrigCurrent));
    put(p.iTrigModeSensor);
    put(p.iTrigModeCloseOpen);
    // These bytes follow the order in which TimeDisplay is asked for, k = 1 to 4.
    for (int k = 1; k <= 4; ++k) put(p.TimeDisplay(k));  // the instrument takes the first four only
    put(p.iParamDisplay);
    put(p.iSwitchTimeDisplay);
    put(p.iCloseOpenTimeDisplay);
    put(p.iAllDistanceDisplay);
    put(p.iOpenDistanceDisplay);
    put(p.iOverDistanceDisplay);
    put(p.iExcessDistanceDisplay);
    put(p.iReboundDistanceDisplay);
    put(p.iSpeedDisplay);
    put(p.iMaxSpeedDisplay);
    put(p.iHeFenDian);
    put(p.iChaoCheng);
    put(p.iCloseVMode);
    putWord(p.iClosePreS);
    put(LowByte(p.iCloseStartPer));
    put(p.iOpenVMode);
    putWord(p.iOpenLastS);
    put(p.iOpenEndPer);
    put(p.iMaxSpeedMode);
    put(p.iOperateMode);
    putWord(p.iCloseTime);
    putWord(p.iOpenTime);
    put(p.iHFSetup);
    putWord(p.iCloseOpenDelay);
    putWord(p.iOpenCloseDelay);
    putWord(p.iIniVoltage);  // before iSourceShow, the reverse of the record's order
    putWord(p.iSourceShow);
    // The sum of the first 73 bytes goes into the last slot, index 73.
    put(ByteSum(frame, kParamFrameSize - 1));
}

std::string BytesToHexText(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t byte : bytes) {
        // High nibble first. 0x14 becomes "14 " and 0x4A becomes "4A ".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
        text.push_back(' ');
    }
    return text;
}
