#pragma once
// A breaker type as it travels to and from the instrument's 40 slots: a name of 12 codes in the
// instrument's own character code and 10 parameter bytes, inside the 27-byte slot frame
// (0x16 to store or delete; the 0x17 reply has the same layout).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/UDataCenter.h"

constexpr std::size_t kSwitchNameCodes = 12;
constexpr std::size_t kSwitchParamBytes = 10;
constexpr std::size_t kSwitchSlotFrameSize = 27;
constexpr std::uint8_t kFillerCode = 46;  // no character; pads names shorter than 12
constexpr int kSwitchSlotCount = 40;

using TSwitchNameCodes = std::array<std::uint8_t, kSwitchNameCodes>;
using TSwitchParamBytes = std::array<std::uint8_t, kSwitchParamBytes>;
using TSwitchSlotFrame = std::array<std::uint8_t, kSwitchSlotFrameSize>;

// Code of one character: letters (either case) 1..26, '1'..'9' 27..35, '0' 36, a few signs, the NUL
// character the filler. Characters without a code give nothing.
std::optional<std::uint8_t> InstrumentCharCode(char c);

// The character a code stands for (letters come back lower case); nothing for the filler and for
// codes without a character.
std::optional<char> InstrumentCodeChar(std::uint8_t code);

// The first 12 bytes of the type name, each coded character in turn; characters without a code
// (Chinese text included: a GBK pair is skipped whole) leave no gap, the rest is filler.
void EncodeSwitchName(const TSwitchType& switchType, TSwitchNameCodes& codes);

// Appends the character of each code in turn; codes without a character add nothing.
std::string DecodeInstrumentName(const std::uint8_t* codes, std::size_t count, std::size_t stride = 1);

// The name of the last slot reply in gSwitchReply. False (name unchanged) unless the reply is whole
// and its slot is in use.
bool DecodeSwitchName(std::string& name);

void EncodeSwitchParams(TSwitchParamBytes& out, const TSwitchType& switchType);

// The ten parameter bytes of the last whole slot reply into the record; iMaxSpeedMode and the name
// are left as they are. A shorter reply changes nothing.
void DecodeSwitchParams(TSwitchType& switchType);

// Store frame for slot 1..40.
TSwitchSlotFrame BuildSwitchSlotFrame(int slot, const TSwitchType& switchType);

// Delete frame for slot 1..40: twelve filler codes and ten zero bytes.
TSwitchSlotFrame BuildDeleteSlotFrame(int slot);
