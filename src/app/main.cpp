#include <QApplication>
#include <QSessionManager>

#include "CloseOnSignal.h"
#include "ui/UMain.h"
#include "ui/UMessageBox.h"
#include "ui/UQtMainThread.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVTavsystem"));
    QApplication::setApplicationDisplayName(QStringLiteral("TAVTavsystem"));
    InstallMessageBoxHandler();
    TQtMainThread mainThread;
    SetMainThread(&mainThread);

    int exitCode = 0;
    {
        TFrmMain frmMain;
        CloseOnTerminationSignals(&frmMain);
        // The end of the desktop session closes the window the normal way; the program starts no
        // shutdown of its own.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmMain, [&frmMain](QSessionManager& manager) {
            if (!frmMain.close()) manager.cancel();
        });
        frmMain.show();
        exitCode = QApplication::exec();
    }  // the window's destruction saves settings, recent files and password
    SetMainThread(nullptr);
    return exitCode;
}
