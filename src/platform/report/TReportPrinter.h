#pragma once
// The printer reports go to, as the desktop had one current printer: the system's default printer,
// asked for again at every print, preview and page set-up, so that a printer installed, removed or
// made the default meanwhile is followed. A report takes that printer's own default paper and
// orientation, unless the page set-up chose others on that same printer during this session.

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "TPrintService.h"

// The sheet a report is printed on: a paper of the queue, fed in an orientation.
struct TReportSheet {
    TQueuePaper paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // A4 gives the report's A4 layouts, any other paper its narrow strip.
    bool IsA4() const;
};

// The sheet a report takes on a printer, or the name of the paper chosen for it that its queue no
// longer offers.
struct TSheetOnPrinter {
    std::optional<TReportSheet> sheet;
    QString missingPaper;
};

class TReportPrinter {
public:
    // On the system's print service.
    TReportPrinter();

    TPrintService& Service() const { return *service_; }
    std::shared_ptr<TPrintService> SharedService() const { return service_; }
    // Another print service than the system's (tests: stand-ins).
    void SetService(std::shared_ptr<TPrintService> service) { service_ = std::move(service); }

    // The sheet a report takes on Printer: the page set-up's choice on it, else its queue's own.
    TSheetOnPrinter SheetOf(const TDefaultPrinter& printer) const;
    // The queue's own sheet: its default paper (A4, the report's own, where it names none) in its
    // default orientation.
    static TReportSheet QueueSheetOf(const TDefaultPrinter& printer);
    // The sheet the page set-up of Printer opens on: the one the next print takes, else (the paper
    // chosen there is no longer offered) the queue's own.
    TReportSheet SetUpSheetOf(const TDefaultPrinter& printer) const;
    // The page set-up of Printer, opened on Opened, was confirmed showing Shown, which the next print
    // takes. A paper or orientation changed there holds on that printer for the rest of the session;
    // unchanged, the printer's own default goes on holding where it did, and is followed when it
    // changes.
    void ConfirmSetUp(const TDefaultPrinter& printer, const TReportSheet& opened, const TReportSheet& shown);

private:
    struct TChoice {
        QString printer;
        TQueuePaper paper;
        QPageLayout::Orientation orientation;
    };

    std::shared_ptr<TPrintService> service_;
    std::optional<TChoice> choice_;
};

// A paper as the operator reads its name: the standard name of its size, else its millimetres; a
// borderless variant says so.
QString PaperName(const TQueuePaper& paper);
// The names of Papers, one each: where two would read the same, each of them adds the queue's own
// name for it.
QStringList PaperNames(const std::vector<TQueuePaper>& papers);
