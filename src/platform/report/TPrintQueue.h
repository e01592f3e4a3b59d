#pragma once
// Handing a finished document to a queue of the system's print service (CUPS) as one job, and
// hearing whether the service took it.

#include <QString>

// Queues Document (a PDF file) on the print service's queue Queue ("name" or "name/instance") as a
// job named Title, on the paper the queue knows as Media. False when the service does not take the
// job: a queue that rejects jobs, one that is gone, a service that cannot be reached. A paused queue
// takes the job and keeps it.
bool SubmitToPrintQueue(const QString& queue, const QString& document, const QString& title, const QString& media);
