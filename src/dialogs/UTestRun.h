#pragma once
// The test command (ActTest, menu item MTest): the set-up sent to the instrument, the break states
// checked, the test-control dialog, and after a time-and-speed test the end-of-test wait and the
// fetch of every curve, whose sums are checked before the results are computed, drawn and shown.
//
// A run holds the main thread in nested waits that keep the event loop running; the test action stays
// disabled for the whole run. A line that hangs up during a wait ends that wait as Cancel would,
// without writing to the dead line; what has been received stays in its buffer, and the operator is
// told once the progress window has gone.

#include <QPointer>

#include <vector>

#include "ReplyWait.h"

class TFrmMain;
class TFrmProcess;
class QString;
struct TChannelRequest;

class TTestRun {
public:
    explicit TTestRun(TFrmMain& frm) : FFrm(frm) {}
    ~TTestRun();
    TTestRun(const TTestRun&) = delete;
    TTestRun& operator=(const TTestRun&) = delete;

    // The action's handler. Every way out enables the test action again (while the port is open).
    void ActTestExecute();
    // Waits for the end-of-test mark and fetches every channel of the settings; true when all came and
    // the results are shown. The curves of a run that ends early stay in their buffers.
    bool AcquireTestData();

private:
    bool SetAsideTestInMemory();
    void RunTest();
    bool CheckBreakStates();
    // Waits without a limit for the armed reply; Cancel sends the end command, a line that went down
    // ends the wait as it is. The progress window is closed unless the reply came (Arrived); LinkLost
    // also when the line went down while the end command's acknowledgement was awaited.
    TWaitEnd AwaitReply(int count);
    void ShowAcquiredData(const std::vector<TChannelRequest>& requests);
    // False; End says why the acquisition stops (LinkLost tells the operator).
    bool AbandonAcquisition(TWaitEnd end);
    // False when the line went down before the acknowledgement came.
    bool SendEndCommand();

    void OpenProgress(const QString* tip, int countMax);
    // One step of a wait: the bars set, the window shown, up to 10 ms of events; true once cancelled.
    // The step ends early when the reply is in or the line is down.
    bool StepProgress(int count, int progress);
    // One whole 10 ms step with the progress bar full.
    bool FullStep(int count);
    void CloseProgress();

    bool LineDown() const;
    bool Write(const void* bytes, std::size_t length);

    TFrmMain& FFrm;
    QPointer<TFrmProcess> FProcess;
};

// Installs the test run behind the main window's test action.
void InstallTestRun(TFrmMain& frm);
