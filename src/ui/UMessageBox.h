#pragma once

// Shows the messages of every routine below the windows in a QMessageBox (modal, owned by the
// active window). Installed once at start; tests keep their recorder instead.
void InstallMessageBoxHandler();

// For when nobody may be at the screen (a signal, the end of the session): each message goes to
// standard error as "caption: text" and is answered as a box closed without a button would be (No,
// Cancel, else OK), so that nothing waits and nothing is done on the operator's behalf.
void AnswerMessagesOnStandardError();
