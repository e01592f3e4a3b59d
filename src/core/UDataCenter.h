#pragma once
// State of the test in memory, shared by every window and the receive engine. Everything here is used
// on the main thread only; the serial threads never touch it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TTestParam.h"

using TByteBuffer = std::vector<std::uint8_t>;

inline constexpr const char* kMsgCaption = "TavmeterV1.2";
inline constexpr const char* kNewTestFileName = "新建试验";  // UTF-8, like every file name in memory

// Settings record and the settings globals kept beside it in Ruv.ini.
extern TTestParam gTestParam;
extern std::string gCommPort;
extern std::int32_t gCommRate;
extern std::int32_t giLRAdjust;
extern std::int32_t giTopAdjust;

// Sample and reply buffers: each holds the whole received frame (code and header bytes first).
extern TByteBuffer gVoltData;
extern TByteBuffer gCurrData;
extern TByteBuffer gTravelData;
extern TByteBuffer gRecordData;
extern std::array<TByteBuffer, kBreakCount + 1> gChanData;  // gChanData[1..12] = A1..C4; [0] unused
extern TByteBuffer gChanState;
extern TByteBuffer gSwitchReply;
extern TByteBuffer gTouchReply;

// Test in memory.
extern std::uint8_t gDataValid;
extern std::uint8_t gDataSaved;
extern std::string gTestFileName;  // UTF-8 file name without folder

// Receive bookkeeping of the serial link.
extern std::uint8_t gWaitReply;
extern std::int32_t gRxCount;
extern std::uint8_t gRxState;
extern std::int32_t gRecordNo;
extern std::uint8_t gCalcSum;
extern std::uint8_t gRecvSum;

// Analysis results read by the display and the reports.
extern std::int32_t gTravelStartAvg;
extern std::int32_t gTravelEndAvg;
extern std::int32_t gTravelExtreme1;
extern std::int32_t gTravelExtreme1Index;
extern std::int32_t gTravelExtreme2;
extern std::int32_t gTravelExtreme2Index;
extern std::int32_t gTravelAtContact;
extern std::array<std::int32_t, 4> gSyncTime;                   // phase A, B, C, between phases
extern std::array<std::int32_t, kBreakCount + 1> gContactTime;  // [1..12]; [0] unused

// Main window flags.
extern std::uint8_t gCursorPlaced;
extern std::uint8_t gCursorIndex;
extern std::uint8_t gFormShown;
extern std::string gPassword;  // GBK bytes
extern std::int32_t gProgressCode;
extern std::int32_t gProgressValue;
extern std::uint8_t gTestDone;
extern std::uint8_t gCalibrationError;
extern std::int32_t gDataEndMargin;
extern std::vector<std::string> gRecentFiles;  // UTF-8 paths, newest first, at most five
extern std::uint8_t gSoftKeyboard;
extern std::uint8_t gChartDragging;
extern std::uint8_t gChartDragMoved;

// Samples per curve of the test in memory: iM3TestTime x 1000.
inline std::int32_t SampleCount() { return static_cast<std::int32_t>(gTestParam.iM3TestTime) * 1000; }

// Starts a new, empty test: the settings last saved, no data, the new-test name. Buffers are the
// callers' to clear.
void NewTest();

// Puts every global back to its program-start value (zero, empty). Lets tests start from a clean slate.
void ResetSharedState();
