#pragma once
// One request to CUPS through libcups: the connection it goes over, which stops waiting once its
// TServiceCall is abandoned or its deadline passes, and what the service answered, in the operator's
// words. A connection belongs to one thread, as libcups's own settings do (server, port, user).

#include <QByteArray>
#include <QString>

#include <cups/cups.h>

#include <chrono>

#include "TServiceCall.h"

using TCupsClock = std::chrono::steady_clock;

// When a connection stops waiting for the service: once its call is abandoned (none: never), and in
// any case at its deadline.
struct TPatience {
    const TServiceCall* call;
    TCupsClock::time_point deadline;
};

// A connection of its own to the service, for one thread; none when the service cannot be reached.
class TConnection {
public:
    explicit TConnection(TPatience patience);
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
    http_t* get() const { return http_; }

private:
    TPatience patience_;
    http_t* http_ = nullptr;
};

// The URIs a request names a queue, and a job, by.
QByteArray QueueUri(const char* queue);
QByteArray JobUri(int job);

// What the service said to a request: its status, or nothing at all when the connection broke
// before its answer (the service went away) or the request was given up on.
struct TAnswer {
    bool answered = false;
    ipp_status_t status = IPP_STATUS_OK;
    QString words;  // the service's own (or libcups's) words for the status

    bool Succeeded() const { return answered && status <= IPP_STATUS_OK_EVENTS_COMPLETE; }
};

// The answer to the request just made on Http, whose response (none at all, where libcups
// returned none) is Response. Its status is that of this request, never an earlier one's.
TAnswer AnswerTo(http_t* http, ipp_t* response);

// Why the request came to nothing, in the operator's words: the service went away, or refused it.
QString Reason(const TAnswer& answer);
