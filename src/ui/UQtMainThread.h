#pragma once
// The main thread's work queue on Qt's event loop: each posted item is a queued call on an object of
// the main thread, so serial notices run between window events and inside every DelayMs.

#include <QObject>

#include "platform/MainThread.h"

class TQtMainThread final : public TMainThread {
public:
    TQtMainThread();
    ~TQtMainThread() override;
    void Post(TMainThreadWork work) override;
    void ProcessPending(std::chrono::milliseconds maxWait) override;
    // How many waits of the program are pumping right now (nested ones count each): 0 when no wait
    // is in progress below the event loop that runs.
    int PumpDepth() const { return FPumpDepth; }

private:
    QObject FReceiver;  // lives on the main thread; queued calls to it run there
    int FPumpDepth = 0;
};
