#pragma once
// Shared ground of the window tests and benchmarks: a private program folder and configuration
// folder per test, and a synthetic close operation with plausible curves.

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <string>

#include "core/GbkText.h"
#include "core/ProgramFolder.h"
#include "core/RecordFields.h"
#include "core/Settings.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"

// The program's folder and the registry stand-in point into a temporary folder while this lives; the
// port in its settings cannot be opened unless a test says otherwise.
class TUiTestFolder {
public:
    TUiTestFolder()
    {
        ResetSharedState();
        SetProgramFolder(Path().toStdString());
        qputenv("XDG_CONFIG_HOME", (Path() + QStringLiteral("config")).toUtf8());
        UsePort(Path() + QStringLiteral("no-such-port"));
    }
    // The serial port the next window opens at start (a device path).
    static void UsePort(const QString& device)
    {
        LoadSettings();
        gCommPort = device.toStdString();
        SaveSettings();
        ResetSharedState();
    }
    ~TUiTestFolder() { SetProgramFolder(""); }
    TUiTestFolder(const TUiTestFolder&) = delete;
    TUiTestFolder& operator=(const TUiTestFolder&) = delete;

    // With a trailing "/".
    QString Path() const { return FDir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir FDir;
};

// What every window test case runs in: its own folders, and a recorder that answers the messages.
struct TUiTestScope {
    TUiTestFolder folder;
    TMessageRecorder recorder;
};

// A close operation of TestTimeTenths tenths of a second on metal contacts: coil energised at 50 ms,
// the travel moving from 100 ms for 60 ms with an overshoot, each break closing near 140 ms with a
// short bounce. Leaves the test in memory as a test run would (valid, not saved).
inline void MakeCloseTest(int testTimeTenths)
{
    gTestParam = DefaultTestParam();
    gTestParam.iM3TestTime = static_cast<std::uint8_t>(testTimeTenths);
    gTestParam.iOperateMode = 0;
    gTestParam.iTouchType = 0;
    for (int k = 1; k <= kBreakCount; ++k) gTestParam.TimeDisplay(k) = 1;
    gTestParam.strSpeedFile = Utf8ToGbk("ZN63A-12");
    gTestParam.strDuanluAddr = Utf8ToGbk("西郊变 10kV");
    gTestParam.strUserCoop = Utf8ToGbk("检修公司");
    gTestParam.strTestUser = Utf8ToGbk("张工");
    const int n = SampleCount();
    gVoltData.assign(static_cast<std::size_t>(n) + 4, 0);
    gCurrData.assign(static_cast<std::size_t>(n) + 4, 0);
    gTravelData.assign(2 * static_cast<std::size_t>(n) + 4, 0);
    for (int i = 0; i < n; ++i) {
        const bool energised = i >= 500 && i < 2500;
        gVoltData[static_cast<std::size_t>(i) + 3] = energised ? 212 : 0;
        const double t = (i - 500) / 10.0;  // ms since the coil was energised
        const double current = energised ? 120.0 * (1.0 - std::exp(-t / 8.0)) - (t > 45 && t < 60 ? 30.0 : 0.0) : 0.0;
        gCurrData[static_cast<std::size_t>(i) + 3] = static_cast<std::uint8_t>(std::max(0.0, current));
        const double move = std::clamp((i - 1000) / 600.0, 0.0, 1.0);
        const double overshoot = i > 1600 ? 120.0 * std::exp(-(i - 1600) / 300.0) * std::sin((i - 1600) / 60.0) : 0.0;
        const int travel = static_cast<int>(300 + 3000 * (0.5 - 0.5 * std::cos(M_PI * move)) + overshoot);
        gTravelData[2 * static_cast<std::size_t>(i) + 3] = static_cast<std::uint8_t>(travel & 0xFF);
        gTravelData[2 * static_cast<std::size_t>(i) + 4] = static_cast<std::uint8_t>(travel >> 8);
    }
    for (int k = 1; k <= kBreakCount; ++k) {
        TByteBuffer& chan = gChanData[static_cast<std::size_t>(k)];
        chan.assign(static_cast<std::size_t>(n) + 5, 0);
        const int closeAt = 1400 + 7 * k;
        for (int i = closeAt; i < n; ++i) {
            const bool bounce = i >= closeAt + 20 && i < closeAt + 26;
            chan[static_cast<std::size_t>(i) + 4] = bounce ? 10 : 200;
        }
    }
    gDataValid = 1;
    gDataSaved = 0;
    gDataEndMargin = testTimeTenths <= 5 ? 5 : 14;
}
