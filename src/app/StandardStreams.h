#pragma once
// Started with a standard stream closed (`2>&-`), the next file the program opened would become it:
// the X connection as standard error, say, which Qt's messages then corrupt. First thing in main,
// before anything opens a file, each of descriptors 0, 1 and 2 that is closed is opened on /dev/null.
void OpenClosedStandardStreams();
