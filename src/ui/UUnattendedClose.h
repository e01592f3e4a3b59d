#pragma once
// Closing when nobody may be at the screen: a signal (SIGTERM, SIGINT, SIGHUP) or the end of the
// desktop session. The windows close the way their own close would, so that a run on the instrument
// is stopped and an acquisition ended before the port closes; only then does the main window close.
//
// The first request: every message goes to standard error with its safe answer, every other window
// is asked to close (a dialog is rejected, a progress window cancelled, any other window closed), and
// only then, the instrument's stops sent, is an unsaved test set aside (said on standard error, which
// may have gone). The windows are asked again at each tick, for windows that open meanwhile. Once the
// commands those windows ran have returned (no wait of the program pumps and no nested event loop
// runs), the main window closes, sending what its port still has queued first, and Quit runs.
//
// Should the windows not be closed within kWindowsDeadline of the first request's arrival, or a
// second request arrive kSameRequest or more after the first, the program ends at once: the unsaved
// test set aside, the queued writes sent (bounded), the port closed, the settings saved, and EndNow
// runs. Requests that arrived closer together than kSameRequest are one: Ctrl+C reaches both
// scripts/run and the program, and the script passes it on. Both rules go by the arrival, not by when
// the main thread got to the request.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

#include "UMain.h"

class TQtMainThread;

class TUnattendedClose : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWindowsDeadline{5000};
    static constexpr std::chrono::milliseconds kSameRequest{1000};
    // What the end may take once it has begun: the queued writes' drain, then the saves.
    static constexpr std::chrono::milliseconds kEndBound = TFrmMain::kDrainBound + std::chrono::milliseconds(1000);

    // TopLoopLevel: the event-loop level at which no command of the program runs (1 inside
    // QApplication::exec, 0 where the caller pumps events itself).
    TUnattendedClose(TFrmMain& frm, const TQtMainThread& mainThread, int topLoopLevel);

    // A request that arrived at Arrival.
    void Request(std::chrono::steady_clock::time_point arrival);

    // How the program ends: leaving the event loop once the main window has closed; at once, the
    // process ending, when the windows could not be closed. Both run at most once, and only one.
    std::function<void()> Quit;
    std::function<void()> EndNow;

private:
    void Tick();
    void AskWindowsToClose();
    bool CommandsReturned() const;
    void Finish();
    void End();

    TFrmMain& FFrm;
    const TQtMainThread& FMainThread;
    const int FTopLoopLevel;
    QTimer FTicks;
    bool FRequested = false;
    bool FDone = false;
    std::chrono::steady_clock::time_point FFirstRequest;
};
