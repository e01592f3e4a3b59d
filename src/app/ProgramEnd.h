#pragma once
// How the program ends when nobody may be at the screen, as main wires it.

#include "CloseOnSignal.h"

class QGuiApplication;
class TFrmMain;
class TUnattendedClose;

// The process ends without the main thread once the windows' deadline, or a second request, is past
// by the time the orderly end may take.
TLastResort ProgramLastResort();

// The close leaves the event loop once the main window has closed (a call no window can refuse), or
// ends the process at once when the windows could not be closed. The end of the desktop session sets
// the unsaved test aside and keeps the program: the log-off may still be cancelled.
void WireProgramEnd(QGuiApplication& app, TFrmMain& frm, TUnattendedClose& close);
