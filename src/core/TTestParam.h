#pragma once
// The settings-and-test record. Texts are GBK byte strings; their capacities (20 bytes, the remark 255)
// are enforced where texts enter the record (settings file, test file, set-up dialog).

#include <array>
#include <cstdint>
#include <string>

constexpr std::size_t kShortTextBytes = 20;
constexpr std::size_t kRemarkBytes = 255;
constexpr int kBreakCount = 12;  // A1..A4, B1..B4, C1..C4

// Speed definition of one breaker type; also the content of a .switch file and of an instrument slot.
struct TSwitchType {
    std::string strSpeedFile;
    std::uint8_t iHeFenDian = 0;
    std::uint8_t iChaoCheng = 0;
    std::uint8_t iCloseVMode = 0;
    std::int32_t iClosePreS = 0;
    std::int32_t iCloseStartPer = 0;
    std::uint8_t iOpenVMode = 0;
    std::int32_t iOpenLastS = 0;
    std::uint8_t iOpenEndPer = 0;
    std::uint8_t iMaxSpeedMode = 0;

    bool operator==(const TSwitchType&) const = default;
};

// The record embeds the breaker type's speed definition (it stands between iMaxSpeedDisplay and
// iOperateMode in every file and frame), so gTestParam.iCloseVMode and a TSwitchType slice both work.
struct TTestParam : TSwitchType {
    std::string strDuanluType;
    std::string strDuanluAddr;
    std::string strDuanluCoop;
    std::string strDuanluNum;
    std::string strDuanluDate;
    std::string strUserCoop;
    std::string strTestUser;
    std::string strTestDate;
    std::string strRemark;
    std::uint8_t iTestMode = 0;
    std::uint8_t iM1AutoMode = 0;
    std::int32_t iM1StartVoltage = 0;
    std::uint8_t iM1VoltageOffSet = 0;
    std::uint8_t iM1TimeOffSet = 0;
    std::uint8_t iTestEndOpenClose = 0;
    std::uint8_t iTestEndOpen = 0;
    std::uint8_t iTestEndVoltage = 0;
    std::uint8_t iM2TimeOffSet = 0;
    std::int32_t iM2TestNum = 0;
    std::uint8_t iSourceMode = 0;
    std::uint8_t iSVoltage = 0;
    std::uint8_t iVoltagepercent = 0;
    std::uint8_t iM3TestTime = 0;
    std::uint8_t iM3TestEntry = 0;
    std::uint8_t iTouchType = 0;
    std::uint8_t iTouchVoltageType = 0;
    std::int32_t iMinRes = 0;
    std::uint8_t iMaxRes = 0;
    std::uint8_t iMinCRes = 0;
    std::uint8_t iMaxCRes = 0;
    std::uint8_t iFixedParam = 0;
    std::int32_t iTestResLength = 0;
    std::int32_t iTestResDistance = 0;
    std::uint8_t iResSetup = 0;
    std::uint8_t iTrigModeVoltage = 0;
    std::uint8_t iTrigVoltage = 0;
    std::uint8_t iTrigModeCurrent = 0;
    std::int32_t iTrigCurrent = 0;
    std::uint8_t iTrigModeSensor = 0;
    std::uint8_t iTrigModeCloseOpen = 0;
    // iTimeDisplay1 .. iTimeDisplay12 at index 0..11; TimeDisplay(k) reads them by break number.
    std::array<std::uint8_t, kBreakCount> iTimeDisplay{};
    std::uint8_t iParamDisplay = 0;
    std::uint8_t iSwitchTimeDisplay = 0;
    std::uint8_t iCloseOpenTimeDisplay = 0;
    std::uint8_t iAllDistanceDisplay = 0;
    std::uint8_t iOpenDistanceDisplay = 0;
    std::uint8_t iOverDistanceDisplay = 0;
    std::uint8_t iExcessDistanceDisplay = 0;
    std::uint8_t iReboundDistanceDisplay = 0;
    std::uint8_t iSpeedDisplay = 0;
    std::uint8_t iMaxSpeedDisplay = 0;
    // TSwitchType fields stand here in record order (inherited).
    std::uint8_t iOperateMode = 0;
    std::int32_t iCloseTime = 0;
    std::int32_t iOpenTime = 0;
    std::uint8_t iHFSetup = 0;
    std::int32_t iCloseOpenDelay = 0;
    std::int32_t iOpenCloseDelay = 0;
    std::int32_t iSourceShow = 0;
    std::int32_t iIniVoltage = 0;

    // Break k = 1..12 (A1..C4).
    std::uint8_t& TimeDisplay(int k) { return iTimeDisplay.at(static_cast<std::size_t>(k - 1)); }
    std::uint8_t TimeDisplay(int k) const { return iTimeDisplay.at(static_cast<std::size_t>(k - 1)); }

    TSwitchType& SwitchType() { return *this; }
    const TSwitchType& SwitchType() const { return *this; }

    bool operator==(const TTestParam&) const = default;
};
