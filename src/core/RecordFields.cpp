/*
 * Builds one constexpr table, kFields, that describes each TTestParam field: its kind, its member
 * pointer or break number, its default, its byte capacity and its place in the head. FieldNumber
 * and SetFieldNumber reach a numeric field through its member pointer, or through
 * TTestParam::TimeDisplay for break displays. Callers can therefore walk RecordFields() instead of
 * naming members. DefaultTestParam applies every numeric default to a fresh record. Text fields
 * keep what a default-built TTestParam holds.
 */
#include "RecordFields.h"

#include <array>

namespace {

using P = TTestParam;

// Text fields carry no default. Capacity is the number of bytes kept, and the head place is given
// by each entry.
constexpr TRecordField Text(const char* name, std::string P::*member, std::size_t capacity, THeadPlace head)
{
    return {.name = name, .kind = TFieldKind::Text, .text = member, .capacity = capacity, .head = head};
}

// Byte fields always keep the InOrder head place, since this helper sets no head.
constexpr TRecordField Byte(const char* name, std::uint8_t P::*member, std::int32_t def)
{
    return {.name = name, .kind = TFieldKind::Byte, .byte = member, .defaultValue = def};
}

// Integer fields default to InOrder. In the table only iIniVoltage passes None.
constexpr TRecordField Int(const char* name, std::int32_t P::*member, std::int32_t def,
                           THeadPlace head = THeadPlace::InOrder)
{
    return {.name = name, .kind = TFieldKind::Integer, .integer = member, .defaultValue = def, .head = head};
}

// Break displays have no member pointer; breakNo picks the slot through TimeDisplay(k).
constexpr TRecordField Break(const char* name, int k)
{
    // Breaks 1, 5 and 9 open each run of four (1-4, 5-8, 9-12) and default to 1; the other eight
    // default to 0.
    const bool firstOfPhase = k == 1 || k == 5 || k == 9;
    return {.name = name, .kind = TFieldKind::TimeDisplay, .breakNo = k, .defaultValue = firstOfPhase ? 1 : 0};
}

// std::to_array deduces the count from the list, so adding an entry needs no size change. The
// position of an entry is its record order.
constexpr auto kFields = std::to_array<TRecordField>({
    Text("strDuanluType", &P::strDuanluType, kShortTextBytes, THeadPlace::None),
    Text("strDuanluAddr", &P::strDuanluAddr, kShortTextBytes, THeadPlace::InfoText),
    Text("strDuanluCoop", &P::strDuanluCoop, kShortTextBytes, THeadPlace::InfoText),
    Text("strDuanluNum", &P::strDuanluNum, kShortTextBytes, THeadPlace::InfoText),
    Text("strDuanluDate", &P::strDuanluDate, kShortTextBytes, THeadPlace::InfoText),
    Text("strUserCoop", &P::strUserCoop, kShortTextBytes, THeadPlace::InfoText),
    Text("strTestUser", &P::strTestUser, kShortTextBytes, THeadPlace::InfoText),
    Text("strTestDate", &P::strTestDate, kShortTextBytes, THeadPlace::InfoText),
    Text("strRemark", &P::strRemark, kRemarkBytes, THeadPlace::None),
    Byte("iTestMode", &P::iTestMode, 3),
    Byte("iM1AutoMode", &P::iM1AutoMode, 1),
    Int("iM1StartVoltage", &P::iM1StartVoltage, 220),
    Byte("iM1VoltageOffSet", &P::iM1VoltageOffSet, 5),
    Byte("iM1TimeOffSet", &P::iM1TimeOffSet, 5),
    Byte("iTestEndOpenClose", &P::iTestEndOpenClose, 1),
    Byte("iTestEndOpen", &P::iTestEndOpen, 0),
    Byte("iTestEndVoltage", &P::iTestEndVoltage, 1),
    Byte("iM2TimeOffSet", &P::iM2TimeOffSet, 20),
    Int("iM2TestNum", &P::iM2TestNum, 100),
    Byte("iSourceMode", &P::iSourceMode, 1),
    Byte("iSVoltage", &P::iSVoltage, 1),
    Byte("iVoltagepercent", &P::iVoltagepercent, 100),
    Byte("iM3TestTime", &P::iM3TestTime, 5),
    Byte("iM3TestEntry", &P::iM3TestEntry, 0),
    Byte("iTouchType", &P::iTouchType, 0),
    Byte("iTouchVoltageType", &P::iTouchVoltageType, 0),
    Int("iMinRes", &P::iMinRes, 100),
    Byte("iMaxRes", &P::iMaxRes, 10),
    Byte("iMinCRes", &P::iMinCRes, 10),
    Byte("iMaxCRes", &P::iMaxCRes, 18),
    // No key of its own: every load sets it, a test file brings its own.
    {.name = "iFixedParam", .kind = TFieldKind::Byte, .byte = &P::iFixedParam, .defaultValue = 25, .inSettings = false},
    Int("iTestResLength", &P::iTestResLength, 50),
    Int("iTestResDistance", &P::iTestResDistance, 1500),
    Byte("iResSetup", &P::iResSetup, 0),
    Byte("iTrigModeVoltage", &P::iTrigModeVoltage, 1),
    Byte("iTrigVoltage", &P::iTrigVoltage, 30),
    Byte("iTrigModeCurrent", &P::iTrigModeCurrent, 1),
    Int("iTrigCurrent", &P::iTrigCurrent, 5),
    Byte("iTrigModeSensor", &P::iTrigModeSensor, 1),
    Byte("iTrigModeCloseOpen", &P::iTrigModeCloseOpen, 1),
    Break("iTimeDisplay1", 1),
    Break("iTimeDisplay2", 2),
    Break("iTimeDisplay3", 3),
    Break("iTimeDisplay4", 4),
    Break("iTimeDisplay5", 5),
    Break("iTimeDisplay6", 6),
    Break("iTimeDisplay7", 7),
    Break("iTimeDisplay8", 8),
    Break("iTimeDisplay9", 9),
    Break("iTimeDisplay10", 10),
    Break("iTimeDisplay11", 11),
    Break("iTimeDisplay12", 12),
    Byte("iParamDisplay", &P::iParamDisplay, 0),
    Byte("iSwitchTimeDisplay", &P::iSwitchTimeDisplay, 0),
    Byte("iCloseOpenTimeDisplay", &P::iCloseOpenTimeDisplay, 0),
    Byte("iAllDistanceDisplay", &P::iAllDistanceDisplay, 1),
    Byte("iOpenDistanceDisplay", &P::iOpenDistanceDisplay, 1),
    Byte("iOverDistanceDisplay", &P::iOverDistanceDisplay, 1),
    Byte("iExcessDistanceDisplay", &P::iExcessDistanceDisplay, 1),
    Byte("iReboundDistanceDisplay", &P::iReboundDistanceDisplay, 1),
    Byte("iSpeedDisplay", &P::iSpeedDisplay, 1),
    Byte("iMaxSpeedDisplay", &P::iMaxSpeedDisplay, 0),
    Text("strSpeedFile", &P::strSpeedFile, kShortTextBytes, THeadPlace::InOrder),
    Byte("iHeFenDian", &P::iHeFenDian, 0),
    Byte("iChaoCheng", &P::iChaoCheng, 43),
    Byte("iCloseVMode", &P::iCloseVMode, 0),
    Int("iClosePreS", &P::iClosePreS, 36),
    Int("iCloseStartPer", &P::iCloseStartPer, 10),
    Byte("iOpenVMode", &P::iOpenVMode, 0),
    Int("iOpenLastS", &P::iOpenLastS, 72),
    Byte("iOpenEndPer", &P::iOpenEndPer, 90),
    Byte("iMaxSpeedMode", &P::iMaxSpeedMode, 1),
    Byte("iOperateMode", &P::iOperateMode, 0),
    Int("iCloseTime", &P::iCloseTime, 300),
    Int("iOpenTime", &P::iOpenTime, 300),
    Byte("iHFSetup", &P::iHFSetup, 2),
    Int("iCloseOpenDelay", &P::iCloseOpenDelay, 200),
    Int("iOpenCloseDelay", &P::iOpenCloseDelay, 300),
    Int("iSourceShow", &P::iSourceShow, 110),
    Int("iIniVoltage", &P::iIniVoltage, 60, THeadPlace::None),
});

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const TRecordField> RecordFields() { return kFields; }

// Text fields have no number and read as 0.
std::int32_t FieldNumber(const TTestParam& record, const TRecordField& field)
{
    switch (field.kind) {
    case TFieldKind::Byte:
        return record.*field.byte;
    case TFieldKind::Integer:
        return record.*field.integer;
    case TFieldKind::TimeDisplay:
        return record.TimeDisplay(field.breakNo);
    case TFieldKind::Text:
        break;
    }
    // Reached only for Text, whose case breaks out of the switch.
    return 0;
}

void SetFieldNumber(TTestParam& record, const TRecordField& field, std::int32_t value)
{
    switch (field.kind) {
    case TFieldKind::Byte:
        // Only the low 8 bits are kept: 300 is stored as 44, and -1 as 255.
        record.*field.byte = static_cast<std::uint8_t>(value);
        break;
    case TFieldKind::Integer:
        record.*field.integer = value;
        break;
    case TFieldKind::TimeDisplay:
        // TimeDisplay returns a reference to the slot, so the truncated value is written in place.
        record.TimeDisplay(field.breakNo) = static_cast<std::uint8_t>(value);
        break;
    case TFieldKind::Text:
        // Text values are not numbers and are left untouched here.
        break;
    }
}

TTestParam DefaultTestParam()
{
    TTestParam record;
    // This also sets iFixedParam to 25, although it has no settings key.
    for (const TRecordField& field : kFields)
        if (field.kind != TFieldKind::Text) SetFieldNumber(record, field, field.defaultValue);
    return record;
}
