#pragma once
// The print service as a test has it, in place of the system's: a default printer or none, with the
// papers, default paper and orientation its queue gives, changed at will between prints; whether it
// takes the jobs handed to it; and requests held back until the test lets them go or the program
// gives up on them, as a service that hangs would. Each job's document is copied where the test
// reads it.
//
// The test sets what it answers only while no request runs; requests run on threads of their own.

#include <QFile>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/report/TPrintService.h"

class TStandInPrintService : public TPrintService {
public:
    std::optional<TDefaultPrinter> defaultPrinter;
    // Why the service could not be asked; empty: it answers.
    QString lookupFailure;
    // Why none of the printers installed is the default (with no default printer); empty: none is
    // installed.
    QString noDefault;
    bool takesJobs = true;
    QString refusal = QStringLiteral("打印机不接受打印任务");
    // Where each job's document is copied (the last one's stays); empty: nowhere.
    QString documentCopy;

    // While held, lookups of the printer, or hand-overs of jobs, wait (a minute at most) as on a
    // service that does not answer.
    std::atomic<bool> holdLookups{false}, holdJobs{false};

    TPrinterLookup DefaultPrinter(TServiceCall& call) override
    {
        ++lookups;
        if (!WaitWhileHeld(holdLookups, call)) return {std::nullopt, QStringLiteral("no answer"), {}};
        return {defaultPrinter, lookupFailure, noDefault};
    }

    THandOver Submit(const TPrintJob& job, TServiceCall& call) override
    {
        if (!WaitWhileHeld(holdJobs, call) || !call.PassPointOfNoReturn()) return {false, QStringLiteral("no answer")};
        const std::lock_guard lock(mutex_);
        submitted_.push_back(job);
        if (!takesJobs) return {false, refusal};
        if (!documentCopy.isEmpty()) {
            QFile::remove(documentCopy);
            if (!QFile::copy(job.document, documentCopy)) return {false, QStringLiteral("the test cannot copy the document")};
        }
        return {true, {}};
    }

    // Requests asked of the service so far, and the jobs it was handed, in turn.
    int Lookups() const { return lookups; }
    std::vector<TPrintJob> Submitted() const
    {
        const std::lock_guard lock(mutex_);
        return submitted_;
    }

private:
    static bool WaitWhileHeld(const std::atomic<bool>& held, const TServiceCall& call)
    {
        for (int waited = 0; held && waited < 60000; ++waited) {
            if (call.Abandoned()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !call.Abandoned();
    }

    std::atomic<int> lookups{0};
    mutable std::mutex mutex_;
    std::vector<TPrintJob> submitted_;
};

// A printer of that name whose queue offers Paper alone, its default, in Orientation.
inline TDefaultPrinter StandInPrinter(const QString& name, const QPageSize& paper, QPageLayout::Orientation orientation)
{
    const TQueuePaper offered{paper.key(), paper};
    return TDefaultPrinter{name, {offered}, offered, orientation};
}
