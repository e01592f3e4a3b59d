#pragma once
// The main window's report commands: print, print preview, page set-up of the current printer, and
// the printer offsets behind the lock. InstallPrintReport puts them into the window's actions.

#include <QObject>
#include <QPointer>

#include <functional>

#include "UDlgPreview.h"
#include "platform/report/TReportPrinter.h"

class QPrinter;
class TFrmMain;

class TReportCommands : public QObject {
    Q_OBJECT
public:
    explicit TReportCommands(TFrmMain& frm);

    // A fresh report filled from the window, the chart drawn in black, printed on the current printer.
    // Without a printer, or when the printer cannot be reached, the job fails or the print service
    // does not take it, the operator is told so.
    void ActPrintExecute();
    // The same report in colour, shown in the preview window; returns once that window has closed.
    void ActPrintViewExecute();
    // The page set-up of the current printer: a paper or orientation chosen there is what reports
    // take on that printer for the rest of the session.
    void ActPageSetExecute();
    // The printer offsets dialog.
    void ActPrintAdjustExecute();

    TReportPrinter& Printer() { return FPrinter; }
    // The printer set-up dialog (Qt's page set-up); tests put in their own.
    std::function<void(QPrinter& printer, QWidget* owner)> DlgPrinterSetup;
    // The preview window while a preview runs.
    TFrmPreview* Preview() const { return FPreview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrmMain& FFrm;
    TReportPrinter FPrinter;
    QPointer<TFrmPreview> FPreview;
};

TReportCommands* InstallPrintReport(TFrmMain& frm);
