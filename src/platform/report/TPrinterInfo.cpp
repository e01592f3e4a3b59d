/*
 * Reads the default printer through QPrinterInfo. A queue without a valid default page size gets
 * A4, and always portrait.
 */
#include "TPrinterInfo.h"

#include <QPrinterInfo>

std::optional<TDefaultPrinter> TSystemPrinterInfo::DefaultPrinter() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return std::nullopt;
    const QPageSize paper = info.defaultPageSize();
    return TDefaultPrinter{info.printerName(), paper.isValid() ? paper : QPageSize(QPageSize::A4), QPageLayout::Portrait};
}
