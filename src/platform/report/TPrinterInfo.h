#pragma once
// What a report needs to know of the system's printers: whether there is a default printer, which
// one, and the paper and orientation its queue gives a job that asks for none.

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>

struct TDefaultPrinter {
    QString name;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

class TPrinterInfo {
public:
    virtual ~TPrinterInfo() = default;
    // The default printer as the print service has it at this moment; none when there is no printer,
    // or no print service.
    virtual std::optional<TDefaultPrinter> DefaultPrinter() const = 0;
};

// The print service's printers, through Qt. Qt reads a queue's default paper but not its default
// orientation, so the default printer is taken to stand portrait; a queue that names no default
// paper is taken as A4, the report's own.
class TSystemPrinterInfo : public TPrinterInfo {
public:
    std::optional<TDefaultPrinter> DefaultPrinter() const override;
};
