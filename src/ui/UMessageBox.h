#pragma once

// Shows the messages of every routine below the windows in a QMessageBox (modal, owned by the
// active window). Installed once at start; tests keep their recorder instead. A Yes/No question is
// answered by its buttons only (Esc and the window's close do nothing); a box the program closes
// itself (rejected) gets the safe answer: No, Cancel, else OK.
void InstallMessageBoxHandler();

// For when nobody may be at the screen (a signal, the end of the session): each message goes to
// standard error as "caption: text" and gets the safe answer (No, Cancel, else OK), so that nothing
// waits and nothing is done on the operator's behalf.
void AnswerMessagesOnStandardError();
