#pragma once
// The system's print service, CUPS, through libcups: the default destination (the user's own, as
// lpoptions and PRINTER name it, else the service's), the media its queue supports and its defaults,
// and jobs handed over as held jobs released once whole. Each call has a connection of its own,
// which gives up waiting soon after its TServiceCall is abandoned.

#include <functional>

#include "TPrintService.h"

class TCupsPrintService : public TPrintService {
public:
    TPrinterLookup DefaultPrinter(TServiceCall& call) override;
    THandOver Submit(const TPrintJob& job, TServiceCall& call) override;

    // The steps of a hand-over, and the reading of the driver's default paper in a lookup of the
    // printer, each announced on the request's thread before it is taken.
    enum class TStep { CreateJob, SendDocument, ReleaseJob, ReadDriver };
    // Tests stop the service at a chosen step, or wait there; none by default.
    std::function<void(TStep, const TServiceCall&)> BeforeStep;

private:
    void Announce(TStep step, const TServiceCall& call) const
    {
        if (BeforeStep) BeforeStep(step, call);
    }
};
