#pragma once
// The main window's report commands: print, print preview, page set-up of the current printer, and
// the printer offsets behind the lock. InstallPrintReport puts them into the window's actions.
//
// Every request to the print service runs off the window's thread, within a bound, the window
// answering meanwhile (UPrintServiceWait); one such command runs at a time.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

#include "UDlgPreview.h"
#include "UPrintServiceWait.h"
#include "platform/report/TReportPrinter.h"

class TFrmMain;

class TReportCommands : public QObject {
    Q_OBJECT
public:
    // How long the window waits for the print service: for its default printer, for a job's hand-over.
    static constexpr std::chrono::seconds kPrinterWait{5};
    static constexpr std::chrono::seconds kHandOverWait{10};

    // Report documents that earlier runs left in the temporary folder go at the start; those of
    // hand-overs still blocked in the service go with the commands, at the program's end.
    explicit TReportCommands(TFrmMain& frm);
    ~TReportCommands() override;

    // A fresh report filled from the window, the chart drawn in black, printed on the current printer.
    // Without a printer, when the print service does not answer, does not take the job or no longer
    // offers the paper chosen for it, the operator is told so.
    void ActPrintExecute();
    // The same report in colour, shown in the preview window; returns once that window has closed.
    void ActPrintViewExecute();
    // The page set-up of the current printer: a paper or orientation chosen there is what reports
    // take on that printer for the rest of the session.
    void ActPageSetExecute();
    // The printer offsets dialog.
    void ActPrintAdjustExecute();

    TReportPrinter& Printer() { return FPrinter; }
    // The page set-up dialog: the sheet chosen on Printer when it opened on Current, none when it was
    // cancelled. Tests put in their own.
    std::function<std::optional<TReportSheet>(const TDefaultPrinter& printer, const TReportSheet& current, QWidget* owner)>
        DlgPrinterSetup;
    // The preview window while a preview runs.
    TFrmPreview* Preview() const { return FPreview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TServiceAnswer<TPrinterLookup> AskDefaultPrinter();
    // The window's report laid out for Sheet, written as a document and handed to Printer's queue.
    void PrintOn(const TDefaultPrinter& printer, const TReportSheet& sheet);

    TFrmMain& FFrm;
    TReportPrinter FPrinter;
    QPointer<TFrmPreview> FPreview;
    bool FAsking = false;  // a request to the print service is being waited for
};

TReportCommands* InstallPrintReport(TFrmMain& frm);
