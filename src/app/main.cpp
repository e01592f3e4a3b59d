#include <QApplication>
#include <QDialog>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

#include "CloseOnSignal.h"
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
    CloseOnTerminationSignals([&] {
        if (unattended) {
            unattended->Request();
            return;
        }
        AnswerMessagesOnStandardError();
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
        closeRequested = true;
    });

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
        // Leaving the loop, not quit(): Qt lets a window that refuses to close keep the program.
        unattendedClose.Quit = [] { QCoreApplication::exit(0); };
        // The settings are saved by then; the windows left would only wait for nobody.
        unattendedClose.EndNow = [] {
            std::fflush(nullptr);
            std::_Exit(0);
        };
        unattended = &unattendedClose;
        // The end of the desktop session may still be cancelled: the unsaved test is set aside without
        // a question, and the session manager's signal, when it comes, closes the program.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmMain,
                         [&frmMain](QSessionManager&) { frmMain.SetAsideUnsavedTest(); });
        if (!closeRequested) {
            frmMain.show();
            exitCode = QApplication::exec();
        }
        unattended = nullptr;
    }  // the window's destruction saves settings, recent files and password
    SetMainThread(nullptr);
    return exitCode;
}
