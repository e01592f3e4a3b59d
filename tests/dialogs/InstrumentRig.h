#pragma once
// A main window linked to the stand-in instrument on a pseudo-terminal, with the test run installed,
// in a private program folder, as the window tests of the test run and the test-control dialog use it.

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

#include "InstrumentSession.h"
#include "ui/UiFixture.h"
#include "core/RecordFields.h"
#include "dialogs/UTestRun.h"
#include "ui/UMain.h"

class TInstrumentRig {
public:
    // Starts the instrument, writes the settings (defaults changed by Tweak, the instrument's port)
    // and opens the main window on them. The end-of-test mark follows the start of a test at once,
    // unless Options give the operation a time scale of their own.
    explicit TInstrumentRig(TSessionOptions options = {}, const std::function<void(TTestParam&)>& tweak = {})
    {
        if (options.instrument.operationTimeScale == TInstrumentOptions{}.operationTimeScale)
            options.instrument.operationTimeScale = 0.0;
        FInstrument = std::make_unique<TInstrumentSession>(std::move(options));
        FInstrument->Start();
        gTestParam = DefaultTestParam();
        gTestParam.iSourceMode = 2;  // an external source: no countdown unless a test wants one
        if (tweak) tweak(gTestParam);
        gCommPort = FInstrument->DevicePath();
        SaveSettings();
        ResetSharedState();
        FFrm = std::make_unique<TFrmMain>();
        InstallTestRun(*FFrm);
    }
    ~TInstrumentRig()
    {
        FFrm.reset();
        FInstrument.reset();
    }

    TFrmMain& Frm() { return *FFrm; }
    TInstrumentSession& Instrument() { return *FInstrument; }

    // The frames the instrument has taken so far, and the last of them (empty when none).
    std::vector<TByteBuffer> FramesTaken() const { return FInstrument->Snapshot().Frames(); }
    TByteBuffer LastFrameTaken() const
    {
        const std::vector<TByteBuffer> frames = FramesTaken();
        return frames.empty() ? TByteBuffer() : frames.back();
    }

private:
    std::unique_ptr<TInstrumentSession> FInstrument;
    std::unique_ptr<TFrmMain> FFrm;
};
