#pragma once
// What the stand-in instrument keeps in its memory from the start: seven test records and forty
// switch-type slots, some of them in use.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BreakerModel.h"
#include "CharacterCode.h"
#include "RecordLayout.h"

namespace sim {

inline constexpr int kRecordCount = 7;
inline constexpr int kSlotCount = 40;

struct TStoredRecord {
    std::string name;  // characters of the instrument's code only; may be empty
    TRecordValues values;
    TTestCurves curves;

    std::uint8_t Value(const std::string& field) const;
};

// Records 1..7: operations of every kind, the three contact kinds, test times from 0.5 s to 12.0 s,
// a name with a path separator in it and one without a name.
std::vector<TStoredRecord> MakeStoredRecords(std::uint32_t seed);

// A switch type as a slot holds it: 12 name codes and 10 parameter bytes, iHeFenDian, iChaoCheng,
// iCloseVMode, iOpenVMode, iClosePreS (high, low), iOpenLastS (high, low), iCloseStartPer (low byte),
// iOpenEndPer.
struct TSwitchSlot {
    bool used = false;
    TNameCodes codes{};
    std::array<std::uint8_t, 10> params{};
};

struct TSwitchTypeValues {
    std::string name;
    std::uint8_t heFenDian = 0;
    std::uint8_t chaoCheng = 0;
    std::uint8_t closeVMode = 0;
    std::uint8_t openVMode = 0;
    std::uint16_t closePreS = 0;
    std::uint16_t openLastS = 0;
    std::uint8_t closeStartPer = 0;
    std::uint8_t openEndPer = 0;
};

TSwitchSlot SlotHolding(const TSwitchTypeValues& type);

// Slots 1, 2, 3 and 40 hold a type; the others are free.
std::array<TSwitchSlot, kSlotCount> MakeSwitchSlots();

// The values the breaker model takes from a record's set-up.
TTestSetup SetupOfRecord(const TRecordValues& values);

}  // namespace sim
