#include <QApplication>
#include <QDialog>

#include "CloseOnSignal.h"
#include "ProgramEnd.h"
#include "StandardStreams.h"
#include "core/Settings.h"
#include "dialogs/InstrumentDialogs.h"
#include "dialogs/UDlgSetParam.h"
#include "dialogs/UTestRun.h"
#include "reports/InstallExports.h"
#include "reports/UReportActions.h"
#include "ui/ULock.h"
#include "ui/UMain.h"
#include "ui/UMessageBox.h"
#include "ui/UQtTexts.h"
#include "ui/UQtMainThread.h"
#include "ui/UUnattendedClose.h"

int main(int argc, char* argv[])
{
    OpenClosedStandardStreams();  // before anything opens a file
    HoldTerminationSignals();     // before anything that takes time: the handling is not there yet
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVTavsystem"));
    // --port DEVICE: this run talks to DEVICE (the stand-in instrument, say); Ruv.ini keeps its port.
    const QStringList arguments = QApplication::arguments();
    const qsizetype port = arguments.indexOf(QStringLiteral("--port"));
    if (port > 0 && port + 1 < arguments.size()) SetSessionPort(arguments[port + 1].toStdString());
    InstallChineseQtTexts();
    InstallMessageBoxHandler();
    TQtMainThread mainThread;
    SetMainThread(&mainThread);

    // A signal or the end of the session: nobody may be at the screen to answer. Before the event
    // loop runs, the message still open (the port failure at start, say) gives way and the program
    // ends once start-up is over; afterwards the unattended close takes over.
    TUnattendedClose* unattended = nullptr;
    bool closeRequested = false;
    CloseOnTerminationSignals(
        [&](std::chrono::steady_clock::time_point arrival) {
            if (unattended) {
                unattended->Request(arrival);
                return;
            }
            AnswerMessagesOnStandardError();
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
            closeRequested = true;
        },
        ProgramLastResort());

    int exitCode = 0;
    {
        TFrmMain frmMain;
        InstallLock(frmMain);
        InstallExports(frmMain);
        InstallPrintReport(frmMain);
        InstallSetParamDialog(frmMain);
        InstallInstrumentDialogs(frmMain);
        InstallTestRun(frmMain);
        TUnattendedClose unattendedClose(frmMain, mainThread, 1);
        WireProgramEnd(app, frmMain, unattendedClose);
        unattended = &unattendedClose;
        if (!closeRequested) {
            frmMain.show();
            exitCode = QApplication::exec();
        }
        unattended = nullptr;
    }  // the window's destruction saves settings, recent files and password
    SetMainThread(nullptr);
    return exitCode;
}
