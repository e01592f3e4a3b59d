#pragma once
// The printer reports go to, as the desktop had one current printer: the system's default printer,
// asked for again at every print, preview and page set-up, so that a printer installed, removed or
// made the default meanwhile is followed. A report takes that printer's own default paper and
// orientation, unless the page set-up chose others on that same printer during this session.

#include <QPageLayout>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

#include "TPrinterInfo.h"

class TReportPrinter {
public:
    // One print on a printer: the printer object the report is painted on, and the hand-over of what
    // was painted to the print service, with the job's name and the paper it was painted on; the
    // hand-over is false when the service does not take the job.
    struct TJob {
        std::unique_ptr<QPrinter> printer;
        std::function<bool(const QString& title, const QPageSize& paper)> submit;
    };
    // A job on the named printer; one without a printer object when that printer cannot be reached.
    using TSource = std::function<TJob(const QString& printerName)>;
    // A job on the named queue of the system's print service.
    static TJob SystemJob(const QString& printerName);

    TReportPrinter();

    // The default printer now; none while no printer is installed.
    std::optional<TDefaultPrinter> Default() const;
    // The paper and orientation a report takes on Printer.
    QPageLayout PageOf(const TDefaultPrinter& printer) const;
    // A fresh job on Printer, its printer object set to PageOf(Printer); without a printer object when
    // the printer cannot be reached.
    TJob Open(const TDefaultPrinter& printer) const;
    // The printer object of Open(Default()), or none.
    std::unique_ptr<QPrinter> OpenDefault() const;
    // The page set-up chose Page on Printer: it holds on that printer for the rest of the session.
    void ChoosePage(const TDefaultPrinter& printer, const QPageLayout& page);

    // Other printer information and jobs than the system's (tests: stand-ins).
    void SetInfo(std::unique_ptr<TPrinterInfo> info);
    void SetSource(TSource source);

private:
    struct TChoice {
        QString printer;
        QPageSize pageSize;
        QPageLayout::Orientation orientation;
    };

    std::unique_ptr<TPrinterInfo> info_;
    TSource source_;
    std::optional<TChoice> choice_;
};

// What a report reads of the current printer's settings: A4 paper or another, portrait or landscape.
// Without a printer, A4 portrait.
struct TPrinterPaper {
    bool isA4 = true;
    bool portrait = true;
};
TPrinterPaper PaperOf(const QPrinter* printer);
