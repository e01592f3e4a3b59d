/*
 * Defines the state shared by the windows, each global starting at zero or empty, and two ways of
 * putting it back. NewTest resets only what a fresh test needs: it reloads the settings record
 * from the saved settings and resets the test's valid, saved and name marks. It leaves every
 * buffer and analysis result as it was. ResetSharedState returns every global defined here to its
 * starting value: settings, buffers, receive bookkeeping, analysis results, window flags and the
 * recent-file list.
 */
#include "UDataCenter.h"

#include "Settings.h"

TTestParam gTestParam;
std::string gCommPort;
std::int32_t gCommRate = 0;
std::int32_t giLRAdjust = 0;
std::int32_t giTopAdjust = 0;

TByteBuffer gVoltData;
TByteBuffer gCurrData;
TByteBuffer gTravelData;
TByteBuffer gRecordData;
std::array<TByteBuffer, kBreakCount + 1> gChanData;
TByteBuffer gChanState;
TByteBuffer gSwitchReply;
TByteBuffer gTouchReply;

std::uint8_t gDataValid = 0;
std::uint8_t gDataSaved = 0;
std::string gTestFileName;

std::uint8_t gWaitReply = 0;
std::int32_t gRxCount = 0;
std::uint8_t gRxState = 0;
std::int32_t gRecordNo = 0;
std::uint8_t gCalcSum = 0;
std::uint8_t gRecvSum = 0;

std::int32_t gTravelStartAvg = 0;
std::int32_t gTravelEndAvg = 0;
std::int32_t gTravelExtreme1 = 0;
std::int32_t gTravelExtreme1Index = 0;
std::int32_t gTravelExtreme2 = 0;
std::int32_t gTravelExtreme2Index = 0;
std::int32_t gTravelAtContact = 0;
std::array<std::int32_t, 4> gSyncTime{};
std::array<std::int32_t, kBreakCount + 1> gContactTime{};

std::uint8_t gCursorPlaced = 0;
std::uint8_t gCursorIndex = 0;
std::uint8_t gFormShown = 0;
std::string gPassword;
std::int32_t gProgressCode = 0;
std::int32_t gProgressValue = 0;
std::uint8_t gTestDone = 0;
std::uint8_t gCalibrationError = 0;
std::int32_t gDataEndMargin = 0;
std::vector<std::string> gRecentFiles;
std::uint8_t gSoftKeyboard = 0;
std::uint8_t gChartDragging = 0;
std::uint8_t gChartDragMoved = 0;

void NewTest()
{
    // The record is reloaded before the flags are cleared. The sample buffers are not touched, so
    // their old data stays until a caller clears or replaces it.
    LoadSettings();
    gDataSaved = 0;
    gDataValid = 0;
    gTestFileName = kNewTestFileName;
}

void ResetSharedState()
{
    // Value-initialising the record zeroes every number and empties every text, including the
    // inherited speed definition.
    gTestParam = TTestParam{};
    gCommPort.clear();
    gCommRate = giLRAdjust = giTopAdjust = 0;
    for (TByteBuffer* b : {&gVoltData, &gCurrData, &gTravelData, &gRecordData, &gChanState, &gSwitchReply,
                           &gTouchReply})
        b->clear();
    for (TByteBuffer& b : gChanData) b.clear();
    gDataValid = gDataSaved = 0;
    gTestFileName.clear();
    gWaitReply = 0;
    gRxCount = 0;
    gRxState = 0;
    gRecordNo = 0;
    gCalcSum = gRecvSum = 0;
    gTravelStartAvg = gTravelEndAvg = 0;
    gTravelExtreme1 = gTravelExtreme1Index = gTravelExtreme2 = gTravelExtreme2Index = 0;
    gTravelAtContact = 0;
    gSyncTime.fill(0);
    gContactTime.fill(0);
    gCursorPlaced = gCursorIndex = gFormShown = 0;
    gPassword.clear();
    gProgressCode = gProgressValue = 0;
    gTestDone = gCalibrationError = 0;
    gDataEndMargin = 0;
    gRecentFiles.clear();
    gSoftKeyboard = gChartDragging = gChartDragMoved = 0;
}
