#include <QApplication>

#include "CloseOnSignal.h"
#include "Program.h"
#include "StandardStreams.h"

int main(int argc, char* argv[])
{
    OpenClosedStandardStreams();  // before anything opens a file
    HoldTerminationSignals();     // before anything that takes time: the handling is not there yet
    QApplication app(argc, argv);
    return RunProgram(app);
}
