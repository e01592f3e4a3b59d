#pragma once
// The program itself, from the application object to its end: the main window with every command
// installed, the close on a signal or the session's end, the event loop, and the saves when the
// window goes. main runs it; tests run it too, with an operator of their own.

class QApplication;

// Runs the program on App (made by the caller once the termination signals are held); its exit code.
int RunProgram(QApplication& app);
