/*
 * Fills the instrument's starting memory. MakeStoredRecords gives each of the seven records a full
 * map of set-up values and then derives its curves: SetupOfRecord picks the fields the breaker
 * model needs, and SimulateOperation runs with a seed of its own for each record. MakeSwitchSlots
 * packs four switch types into slot bytes through SlotHolding and leaves the other slots free.
 * TStoredRecord::Value and SetupOfRecord both read a field missing from the map as 0.
 */
#include "StoredData.h"

namespace sim {

std::uint8_t TStoredRecord::Value(const std::string& field) const
{
    const auto it = values.find(field);
    // Uses find rather than operator[], so a missing name reads as 0 without being added, and a
    // const record can be asked for any field.
    return it == values.end() ? 0 : it->second;
}

TTestSetup SetupOfRecord(const TRecordValues& values)
{
    auto value = [&](const char* field) {
        const auto it = values.find(field);
        return it == values.end() ? std::uint8_t{0} : it->second;
    };
    TTestSetup setup;
    // Every stored record has test mode 3. The other fields come from the map, and a missing one
    // becomes 0.
    setup.testMode = 3;
    setup.testTime = value("iM3TestTime");
    setup.touchType = value("iTouchType");
    setup.operateMode = value("iOperateMode");
    // iTimeDisplay1..4 set breakInUse[0..3], and any nonzero value counts as in use.
    for (int k = 0; k < 4; ++k) setup.breakInUse[static_cast<std::size_t>(k)] = value(("iTimeDisplay" + std::to_string(k + 1)).c_str()) != 0;
    setup.closeTime = value("iCloseTime");
    setup.openTime = value("iOpenTime");
    setup.closeOpenDelay = value("iCloseOpenDelay");
    setup.openCloseDelay = value("iOpenCloseDelay");
    return setup;
}

std::vector<TStoredRecord> MakeStoredRecords(std::uint32_t seed)
{
    struct TKind {
        const char* name;
        std::uint8_t testTime;
        std::uint8_t operateMode;
        std::uint8_t touchType;
        std::uint8_t breaks;  // breaks in use of each phase, from the first
    };
    static constexpr TKind kKinds[kRecordCount] = {
        {"zn63-12 a", 5, 0, 0, 1},  {"zn63-12 b", 5, 1, 0, 2},   {"lw36-126", 10, 2, 0, 2}, {"vs1-12", 8, 3, 1, 2},
        {"zw32/40", 20, 4, 0, 1},   {"", 6, 0, 2, 2},            {"long#7", 120, 1, 0, 1},
    };
    std::vector<TStoredRecord> records;
    // Records are numbered from 1, while kKinds is indexed from 0.
    for (int number = 1; number <= kRecordCount; ++number) {
        const TKind& kind = kKinds[number - 1];
        TStoredRecord record;
        record.name = kind.name;
        record.values = {
            {"iM3TestTime", kind.testTime},   {"iM3TestEntry", 0},          {"iTouchType", kind.touchType},
            {"iMinRes", 100},                 {"iMaxRes", 10},              {"iMinCRes", 12},
            {"iMaxCRes", 18},                 {"iFixedParam", 25},          {"iTestResLength", 50},
            {"iTestResDistance", 150},        {"iTrigVoltage", 30},         {"iTrigCurrent", 5},
            {"iParamDisplay", kind.touchType}, {"iAllDistanceDisplay", 1},  {"iOpenDistanceDisplay", 1},
            {"iOverDistanceDisplay", 1},      {"iExcessDistanceDisplay", 1}, {"iReboundDistanceDisplay", 1},
            {"iSpeedDisplay", 1},             {"iChaoCheng", 43},           {"iClosePreS", 36},
            {"iCloseStartPer", 15},           {"iOpenLastS", 72},           {"iOpenEndPer", 90},
            {"iMaxSpeedMode", 1},             {"iOperateMode", kind.operateMode}, {"iCloseTime", 100},
            {"iOpenTime", 80},               {"iHFSetup", 2},              {"iCloseOpenDelay", 200},
            {"iOpenCloseDelay", 250},
        };
        // Marks the first kind.breaks breaks as in use: with breaks 2, iTimeDisplay1 and 2 hold 1
        // and iTimeDisplay3 and 4 hold 0.
        for (int k = 1; k <= 4; ++k) record.values["iTimeDisplay" + std::to_string(k)] = k <= kind.breaks ? 1 : 0;
        // Each record gets its own seed, seed + number * 7919, in unsigned 32-bit arithmetic that
        // wraps. With seed 100, record 3 gets 23857.
        record.curves = SimulateOperation(SetupOfRecord(record.values), seed + static_cast<std::uint32_t>(number) * 7919u);
        records.push_back(std::move(record));
    }
    return records;
}

TSwitchSlot SlotHolding(const TSwitchTypeValues& type)
{
    TSwitchSlot slot;
    slot.used = true;
    slot.codes = EncodeName(type.name);
    // The 16-bit values go high byte first. For the zn63-12 type, closePreS 36 becomes 00 24 and
    // openLastS 300 becomes 01 2C.
    slot.params = {type.heFenDian,
                   type.chaoCheng,
                   type.closeVMode,
                   type.openVMode,
                   static_cast<std::uint8_t>(type.closePreS >> 8),
                   static_cast<std::uint8_t>(type.closePreS & 0xFF),
                   static_cast<std::uint8_t>(type.openLastS >> 8),
                   static_cast<std::uint8_t>(type.openLastS & 0xFF),
                   type.closeStartPer,
                   type.openEndPer};
    return slot;
}

std::array<TSwitchSlot, kSlotCount> MakeSwitchSlots()
{
    // Value-initialised, so the 36 slots that are not set keep used false and zero codes and
    // params.
    std::array<TSwitchSlot, kSlotCount> slots{};
    slots[0] = SlotHolding({"zn63-12", 0, 40, 0, 0, 36, 300, 10, 90});
    slots[1] = SlotHolding({"lw36-126", 1, 41, 1, 2, 37, 301, 20, 80});
    slots[2] = SlotHolding({"vs1-12(g)", 2, 42, 2, 1, 512, 72, 30, 70});
    // Index 39 is the last slot, which the instrument numbers 40.
    slots[39] = SlotHolding({"zw32 #40", 0, 43, 3, 3, 40, 60, 15, 85});
    return slots;
}

}  // namespace sim
