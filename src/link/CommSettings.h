#pragma once
// The main window's serial component as the program uses it.

class TComm;

// The values the main window's component is stored with: "COM1" at 9600 baud, DTR and RTS held
// inactive, no XON/XOFF in either direction. Applied once when the component is created.
void SetComm1FormValues(TComm& comm);

// Sets the component from the settings before it is opened: the port gCommPort at gCommRate, 8 data
// bits, no parity, 1 stop bit. Flow control, DTR and RTS keep what the component holds.
void SetCommFromSettings(TComm& comm);
