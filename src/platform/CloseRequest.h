#pragma once
// Once the program has been asked to close (a signal), nothing new starts: no command that starts or
// powers anything goes to the instrument, and no other program is opened. The request is noted by
// the thread that takes the signals the moment one arrives, so that a main thread that was busy (a
// pause of the test run, say) sees it before its next step, not only once it reads the signal pipe.

// Set and read from any thread.
void NoteCloseRequest() noexcept;
bool CloseRequested() noexcept;

// For test programs that close more than once in one process: no close asked any more.
void ForgetCloseRequest() noexcept;
