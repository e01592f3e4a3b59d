#include "ProgramEnd.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

#include "ui/UMain.h"
#include "ui/UUnattendedClose.h"

TLastResort ProgramLastResort()
{
    return {TUnattendedClose::kSameRequest, TUnattendedClose::kWindowsDeadline + TUnattendedClose::kEndBound,
            TUnattendedClose::kEndBound};
}

void WireProgramEnd(QGuiApplication& app, TFrmMain& frm, TUnattendedClose& close)
{
    // Leaving the loop, not quit(): Qt lets a window that refuses to close keep the program.
    close.Quit = [] { QCoreApplication::exit(0); };
    // The settings are saved by then; the windows left would only wait for nobody.
    close.EndNow = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frm,
                     [&frm](QSessionManager&) { frm.SetAsideUnsavedTest(); });
}
