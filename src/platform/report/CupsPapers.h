#pragma once
// The papers of a CUPS destination as reports meet them: those its queue offers, the one a job that
// asks for none gets, and the orientation it is fed in, each by the queue's own names.

#include <QPageLayout>

#include <cups/cups.h>

#include <optional>
#include <vector>

#include "TPrintService.h"

// A paper by the name a queue or a user gives it (a PWG media name, or a legacy or PPD one); none for
// a name that stands for no size.
std::optional<TQueuePaper> PaperOf(const char* keyword);

// The papers the queue offers: every named size (not the bounds of its custom sizes).
std::vector<TQueuePaper> OfferedPapers(http_t* http, cups_dest_t* dest, cups_dinfo_t* info);

// The paper a job that asks for none gets, as the service names it: the user's own default for the
// queue, else the queue's; none where neither names a size (the service names none where the
// driver's default is a custom size).
std::optional<TQueuePaper> NamedDefaultPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info);

// Paper as the queue names it: the one of Papers by its name or size, else Paper itself, added to
// them (a custom size the queue takes, say).
TQueuePaper AmongPapers(const TQueuePaper& paper, std::vector<TQueuePaper>& papers);

// The orientation a job that asks for none is fed in: the user's own default, else the queue's.
QPageLayout::Orientation DefaultOrientation(http_t* http, cups_dest_t* dest, cups_dinfo_t* info);
