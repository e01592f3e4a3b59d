#pragma once
// The program's own lock on the main window: the guarded commands (display and touch screen, voltage
// calibration, serial port, printer offsets) ask for the password first, and the password command
// changes or sets it.

class TFrmMain;

void InstallLock(TFrmMain& frmMain);
