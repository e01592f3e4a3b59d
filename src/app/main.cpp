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
    CloseOnTerminationSignals([&] {
        // A message still open (the port failure at start, say) gives way first.
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
        if (window)
            window->close();
        else
            closeRequested = true;
    });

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
        // The end of the desktop session closes the window the normal way; the program starts no
        // shutdown of its own.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmMain, [&frmMain](QSessionManager& manager) {
            if (!frmMain.close()) manager.cancel();
        });
        if (!closeRequested) {
            frmMain.show();
            exitCode = QApplication::exec();
        }
        window = nullptr;
    }  // the window's destruction saves settings, recent files and password
    SetMainThread(nullptr);
    return exitCode;
}
