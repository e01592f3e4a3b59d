#pragma once
// The default paper of a queue's driver, read from the PPD the print service hands out for it: the
// paper its filters print on when a job asks for none. The service names no default paper where that
// is a custom size (a 55 mm roll set up as PageSize=Custom.55x220mm).

#include <cups/cups.h>

#include <optional>

#include "TPrintService.h"

// The default paper of Queue's driver (a custom size named as CUPS names one); none for a queue
// without a driver, or when the service does not hand its PPD over on Http.
std::optional<TQueuePaper> DriverDefaultPaper(http_t* http, const char* queue);
