#pragma once
// Asking the print service from the window: the request runs on a thread of its own while the window
// waits in its event loop (it repaints and answers, but no other command starts: TInputHold), showing
// the progress window with the request's tip and Cancel once the wait lasts more than a moment. The
// wait ends with the answer, the operator's Cancel (or the progress window's close), the program
// closing (a signal, the main window's close), or its bound; but for the answer, the request is
// abandoned.

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/report/TServiceCall.h"

class QWidget;

enum class TServiceWaitEnd { Answered, Cancelled, TimedOut };

// What came of a request: its result once answered; otherwise whether it had passed its point of no
// return when it was given up on (a hand-over that may still print).
template <typename Result>
struct TServiceAnswer {
    TServiceWaitEnd end = TServiceWaitEnd::Cancelled;
    std::optional<Result> result;
    bool pastPointOfNoReturn = false;
};

// Ends the window's current wait step at once (from any thread), so that an answer is taken as soon as
// it is in.
void WakeTheWindow();

// Waits for Finished() within Bound; Call is abandoned when the wait ends without it.
TServiceWaitEnd WaitForPrintService(QWidget& mainWindow, const QString& tip, std::chrono::milliseconds bound,
                                    const std::function<bool()>& finished, TServiceCall& call);

template <typename Result>
TServiceAnswer<Result> AskPrintService(QWidget& mainWindow, const QString& tip, std::chrono::milliseconds bound,
                                       std::function<Result(TServiceCall&)> request)
{
    TOffThreadCall<Result> call(std::move(request), WakeTheWindow);
    TServiceAnswer<Result> answer;
    answer.end = WaitForPrintService(mainWindow, tip, bound, [&call] { return call.Finished(); }, call.Call());
    if (answer.end == TServiceWaitEnd::Answered)
        answer.result = call.Take();
    else
        answer.pastPointOfNoReturn = call.Call().PastPointOfNoReturn();
    return answer;
}
