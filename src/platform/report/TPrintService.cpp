/*
 * Finds a paper by keyword among the offered papers; the first match wins.
 */
#include "TPrintService.h"

std::optional<TQueuePaper> TDefaultPrinter::Offered(const QString& keyword) const
{
    for (const TQueuePaper& offered : papers)
        if (offered.keyword == keyword) return offered;
    return std::nullopt;
}
