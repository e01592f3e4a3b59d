#pragma once
// The print service as a test has it, in place of the system's: a default printer or none, with the
// paper and orientation its queue gives, changed at will between prints, and the printer objects it
// makes. Printer objects start on A4 portrait, as a new printer object does.

#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

#include "platform/report/TReportPrinter.h"

struct TStandInPrintService {
    std::optional<TDefaultPrinter> defaultPrinter;
    // The printer object of each print; none (or a maker that returns none): the printer cannot be
    // reached.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    // Names of the printers asked for, in turn.
    QStringList opened;
};

class TStandInPrinterInfo : public TPrinterInfo {
public:
    explicit TStandInPrinterInfo(std::shared_ptr<const TStandInPrintService> service) : service_(std::move(service)) {}
    std::optional<TDefaultPrinter> DefaultPrinter() const override { return service_->defaultPrinter; }

private:
    std::shared_ptr<const TStandInPrintService> service_;
};

// Printer takes its printers from Service from now on.
inline void UseStandInPrintService(TReportPrinter& printer, const std::shared_ptr<TStandInPrintService>& service)
{
    printer.SetInfo(std::make_unique<TStandInPrinterInfo>(service));
    printer.SetSource([service](const QString& name) {
        service->opened << name;
        return service->makePrinter ? service->makePrinter() : std::unique_ptr<QPrinter>();
    });
}

// Printer objects that write PDF files to Path.
inline std::function<std::unique_ptr<QPrinter>()> PdfPrinters(const QString& path)
{
    return [path] {
        auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        pdf->setOutputFileName(path);
        return pdf;
    };
}
