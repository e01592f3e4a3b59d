#pragma once
// The dialogs that work on the instrument's memory and settings, installed behind the main window's
// actions: record upload, switch-type upload, download and delete, display settings, voltage
// calibration and the serial port.

class TFrmMain;

void InstallInstrumentDialogs(TFrmMain& main);
