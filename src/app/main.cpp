#include <QApplication>
#include <QDialog>
#include <QSessionManager>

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

    TFrmMain* window = nullptr;
    bool closeRequested = false;
    // A signal or the end of the session: nobody may be at the screen to answer. Every message from
    // now on goes to standard error, the main window closes without a question, and then every other
    // window (a dialog, a question, the progress window, the preview) closes too, so that no wait
    // inside one of them keeps the program. Before the event loop runs, the message still open (the
    // port failure at start, say) gives way and the program ends once start-up is over.
    const auto closeUnattended = [&] {
        AnswerMessagesOnStandardError();
        if (!window) {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
            closeRequested = true;
            return;
        }
        window->CloseUnattended();
        QApplication::quit();
    };
    CloseOnTerminationSignals(closeUnattended);

    int exitCode = 0;
    {
        TFrmMain frmMain;
        window = &frmMain;
        InstallLock(frmMain);
        InstallExports(frmMain);
        InstallPrintReport(frmMain);
        InstallSetParamDialog(frmMain);
        InstallInstrumentDialogs(frmMain);
        InstallTestRun(frmMain);
        // The end of the desktop session closes the window as a signal does; the program starts no
        // shutdown of its own.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmMain, [&](QSessionManager&) { closeUnattended(); });
        if (!closeRequested) {
            frmMain.show();
            exitCode = QApplication::exec();
        }
        window = nullptr;
    }  // the window's destruction saves settings, recent files and password
    SetMainThread(nullptr);
    return exitCode;
}
