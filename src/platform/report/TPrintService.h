#pragma once
// The system's print service as reports meet it: the default printer, the papers its queue offers
// with its default paper and orientation, and the hand-over of a finished document as one job. Every
// call may wait on the service for long; callers make them off the window's thread (TOffThreadCall),
// and each call ends soon after its TServiceCall is abandoned.

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>
#include <vector>

#include "TServiceCall.h"

// A paper a queue offers: its own name for it, which a job asks for, and its size as it is fed; and
// whether it is the borderless variant of a size the queue also offers with margins.
struct TQueuePaper {
    QString keyword;
    QPageSize size;
    bool borderless = false;
};

struct TDefaultPrinter {
    QString name;
    // The papers its queue offers, and the one among them it gives a job that asks for none (where
    // the service names none, its driver's default); none of either when the queue names no paper
    // (a queue without a driver).
    std::vector<TQueuePaper> papers;
    std::optional<TQueuePaper> paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // The paper of Keyword among those the queue offers, or none.
    std::optional<TQueuePaper> Offered(const QString& keyword) const;
};

// What the service said of the default printer: the printer, or none when no printer is installed
// (or no print service runs); Failure says why the service could not be asked, empty when it answered;
// NoDefault why none of the printers installed could be had as the default, empty when one was.
struct TPrinterLookup {
    std::optional<TDefaultPrinter> printer;
    QString failure;
    QString noDefault;
};

// A finished document (a PDF file) for a queue, as one job named Title, on the paper of the queue's
// keyword Media (empty: the queue's own).
struct TPrintJob {
    QString queue;
    QString document;
    QString title;
    QString media;
};

// How a hand-over ended: the job taken (printed, or kept by a paused queue), or not, and why.
struct THandOver {
    bool taken = false;
    QString failure;
};

class TPrintService {
public:
    virtual ~TPrintService() = default;
    virtual TPrinterLookup DefaultPrinter(TServiceCall& call) = 0;
    // A job is taken held and released only once whole: a hand-over given up on before its release
    // (TServiceCall's point of no return) leaves nothing that prints.
    virtual THandOver Submit(const TPrintJob& job, TServiceCall& call) = 0;
};
