/*
 * Converts breaker types to and from the instrument's slot frames. The Build functions encode a
 * name and a parameter block with EncodeSwitchName and EncodeSwitchParams, and SlotFrame wraps
 * them with command, length, slot index, store flag and checksum. The Decode functions read the
 * last reply from gSwitchReply at the same offsets the store frame uses, and only when it holds a
 * whole 27-byte frame. Character codes map both ways through InstrumentCharCode and
 * InstrumentCodeChar, which share one sign table.
 */
#include "SwitchTypeWire.h"

#include <algorithm>

#include "Frames.h"

namespace {

// The 12 name codes fill bytes 4..15, so the parameters start right after at 16 and end at 25,
// just before the checksum byte.
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kParamOffset = 16;

struct TSignCode {
    char sign;
    std::uint8_t code;
};
// Both directions search this one table, so each sign gets the same code either way.
constexpr TSignCode kSigns[] = {{'*', 41}, {'#', 42}, {'&', 43}, {' ', 44}, {',', 45},
                                {'/', 49}, {'-', 50}, {'(', 51}, {')', 52}};

bool SwitchReplyWhole() { return gSwitchReply.size() >= kSwitchSlotFrameSize; }

TSwitchSlotFrame SlotFrame(int slot, bool store, const TSwitchNameCodes& codes, const TSwitchParamBytes& params)
{
    TSwitchSlotFrame frame{};
    frame[0] = cmdWriteSwitchSlot;
    // The count leaves out command, count and checksum: 27 - 3 = 24.
    frame[1] = static_cast<std::uint8_t>(kSwitchSlotFrameSize - 3);
    // Slot 1 goes on the wire as index 0, slot 40 as 39.
    frame[2] = static_cast<std::uint8_t>(slot - 1);
    frame[3] = store ? 1 : 0;
    std::copy(codes.begin(), codes.end(), frame.begin() + kNameOffset);
    std::copy(params.begin(), params.end(), frame.begin() + kParamOffset);
    // The last byte is ByteSum over the 26 bytes before it, set after everything else so it covers
    // the final content.
    frame.back() = ByteSum(frame, kSwitchSlotFrameSize - 1);
    return frame;
}

}  // namespace

std::optional<std::uint8_t> InstrumentCharCode(char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 1);
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c - 'A' + 1);
    // Digits follow the letters: '1' is 27, '9' is 35, so '5' gives 31.
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c - '1' + 27);
    if (c == '0') return 36;
    if (c == '\0') return kFillerCode;
    for (const TSignCode& sign : kSigns)
        if (sign.sign == c) return sign.code;
    return std::nullopt;
}

std::optional<char> InstrumentCodeChar(std::uint8_t code)
{
    if (code >= 1 && code <= 26) return static_cast<char>('a' + code - 1);
    if (code >= 27 && code <= 35) return static_cast<char>('1' + code - 27);
    if (code == 36) return '0';
    for (const TSignCode& sign : kSigns)
        if (sign.code == code) return sign.sign;
    return std::nullopt;
}

void EncodeSwitchName(const TSwitchType& switchType, TSwitchNameCodes& codes)
{
    codes.fill(kFillerCode);
    const std::string& name = switchType.strSpeedFile;
    const std::size_t end = std::min<std::size_t>(name.size(), kSwitchNameCodes);
    std::size_t out = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // Skipping lead and trail together: the bytes 'a', 'b', a pair, 'c' give codes 1, 2, 3 and
        // nine filler codes. A lead byte at index 11 ends the loop, because i then passes end.
        if (byte >= 0x81) {  // lead byte of a GBK pair: its trail byte may look like a letter
            ++i;
            continue;
        }
        if (auto code = InstrumentCharCode(name[i])) codes[out++] = *code;
    }
}

std::string DecodeInstrumentName(const std::uint8_t* codes, std::size_t count, std::size_t stride)
{
    std::string name;
    for (std::size_t i = 0; i < count; ++i)
        if (auto c = InstrumentCodeChar(codes[i * stride])) name.push_back(*c);
    return name;
}

bool DecodeSwitchName(std::string& name)
{
    // Byte 3 is the reply's store flag; only 1 means the slot holds a type.
    if (!SwitchReplyWhole() || gSwitchReply[3] != 1) return false;
    name = DecodeInstrumentName(gSwitchReply.data() + kNameOffset, kSwitchNameCodes);
    return true;
}

void EncodeSwitchParams(TSwitchParamBytes& out, const TSwitchType& switchType)
{
    out[0] = switchType.iHeFenDian;
    out[1] = switchType.iChaoCheng;
    out[2] = switchType.iCloseVMode;
    out[3] = switchType.iOpenVMode;
    // Two-byte values go high byte first; iCloseStartPer keeps only its low byte.
    out[4] = HighByte(switchType.iClosePreS);
    out[5] = LowByte(switchType.iClosePreS);
    out[6] = HighByte(switchType.iOpenLastS);
    out[7] = LowByte(switchType.iOpenLastS);
    out[8] = LowByte(switchType.iCloseStartPer);
    out[9] = switchType.iOpenEndPer;
}

void DecodeSwitchParams(TSwitchType& switchType)
{
    if (!SwitchReplyWhole()) return;
    const std::uint8_t* in = gSwitchReply.data() + kParamOffset;
    switchType.iHeFenDian = in[0];
    switchType.iChaoCheng = in[1];
    switchType.iCloseVMode = in[2];
    switchType.iOpenVMode = in[3];
    // For example, bytes 0x01 and 0x2C give 1 * 256 + 44 = 300.
    switchType.iClosePreS = in[4] * 256 + in[5];
    switchType.iOpenLastS = in[6] * 256 + in[7];
    switchType.iCloseStartPer = in[8];
    switchType.iOpenEndPer = in[9];
}

TSwitchSlotFrame BuildSwitchSlotFrame(int slot, const TSwitchType& switchType)
{
    TSwitchNameCodes codes;
    TSwitchParamBytes params;
    EncodeSwitchName(switchType, codes);
    EncodeSwitchParams(params, switchType);
    return SlotFrame(slot, true, codes, params);
}

TSwitchSlotFrame BuildDeleteSlotFrame(int slot)
{
    TSwitchNameCodes codes;
    codes.fill(kFillerCode);
    // A delete is the store frame with flag 0 and a cleared name and parameter block.
    return SlotFrame(slot, false, codes, TSwitchParamBytes{});
}
