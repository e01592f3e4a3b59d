#pragma once
// Jobs the program handed to CUPS held and then gave up on never print: each job goes by its title
// and a mark of its own, by which the program finds it again where the service never said its
// number (it made the job only after the program had stopped waiting) or where the run that made it
// ended before it could cancel it.

#include <QByteArray>
#include <QString>

#include <cups/cups.h>

// Title with a fresh mark of its own, the name a job goes by in the queue.
QString MarkedJobName(const QString& title);
// Whether Name carries a mark of this program's.
bool IsMarkedJobName(const QString& name);

// Cancels the job named Name on Queue, on a thread of its own, as soon as the service answers, which
// may be only after it has made the job; within some minutes. The service is the one of this thread.
void DropGivenUpJob(const QByteArray& queue, const QString& name);

// Cancels the user's jobs, on every queue, that carry the mark and have been held for more than a
// minute: a hand-over takes seconds, so they were given up on, here or in an earlier run.
void CancelJobsLeftHeld(http_t* http);
