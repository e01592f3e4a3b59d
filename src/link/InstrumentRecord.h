#pragma once
// Test records kept in the instrument's memory, fetched in four parts: 'K' (set-up, name and the
// twelve contact channels as runs), then 'L' current, 'M' voltage and 'N' travel as sample frames.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/UDataCenter.h"

constexpr std::size_t kRecordNameOffset = 3;       // 12 codes, one every second byte
constexpr std::size_t kRecordParamOffset = 27;     // 46 parameters, one every second byte
constexpr std::size_t kRecordParamCount = 46;
constexpr std::size_t kContactRunBlockOffset = 119;
constexpr std::size_t kContactRunBlockSize = 256;  // 64 entries: position (low byte first), value, spare
constexpr std::size_t kContactRunEntries = 64;

using TContactRunBlock = std::span<const std::uint8_t, kContactRunBlockSize>;

// Calls visit(field) for the 46 record parameters in the order of their slots in part 0; each field is
// a std::uint8_t& or a std::int32_t& of the record.
template <class Visit>
void VisitRecordParameters(TTestParam& p, Visit&& visit)
{
    visit(p.iM3TestTime);
    visit(p.iM3TestEntry);
    visit(p.iTouchType);
    visit(p.iMinRes);
    visit(p.iMaxRes);
    visit(p.iMinCRes);
    visit(p.iMaxCRes);
    visit(p.iFixedParam);
    visit(p.iTestResLength);
    visit(p.iTestResDistance);
    visit(p.iResSetup);
    visit(p.iTrigModeVoltage);
    visit(p.iTrigVoltage);
    visit(p.iTrigModeCurrent);
    visit(p.iTrigCurrent);
    visit(p.iTrigModeSensor);
    visit(p.iTrigModeCloseOpen);
    for (int k = 1; k <= 4; ++k) visit(p.TimeDisplay(k));
    visit(p.iParamDisplay);
    visit(p.iSwitchTimeDisplay);
    visit(p.iCloseOpenTimeDisplay);
    visit(p.iAllDistanceDisplay);
    visit(p.iOpenDistanceDisplay);
    visit(p.iOverDistanceDisplay);
    visit(p.iExcessDistanceDisplay);
    visit(p.iReboundDistanceDisplay);
    visit(p.iSpeedDisplay);
    visit(p.iMaxSpeedDisplay);
    visit(p.iHeFenDian);
    visit(p.iChaoCheng);
    visit(p.iCloseVMode);
    visit(p.iClosePreS);
    visit(p.iCloseStartPer);
    visit(p.iOpenVMode);
    visit(p.iOpenLastS);
    visit(p.iOpenEndPer);
    visit(p.iMaxSpeedMode);
    visit(p.iOperateMode);
    visit(p.iCloseTime);
    visit(p.iOpenTime);
    visit(p.iHFSetup);
    visit(p.iCloseOpenDelay);
    visit(p.iOpenCloseDelay);
}

// Part 0 in gRecordData into the test in memory: the record's name, its parameters into gTestParam
// (test time first) and gChanData[1..12] rebuilt from the runs. A part shorter than 3192 bytes only
// empties name. The checksum is the caller's to check.
void DecodeInstrumentRecord(std::string& name);

// Writes the runs of one channel into dest from index 4 (sample 0) up to its last index; indexes 0..3
// and those after the last run keep their content.
void ExpandContactRuns(TByteBuffer& dest, TContactRunBlock block);
