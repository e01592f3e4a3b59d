#include <QApplication>

#include "CloseOnSignal.h"
#include "Program.h"

int main(int argc, char* argv[])
{
    HoldTerminationSignals();  // before anything that takes time: the handling is not there yet
    QApplication app(argc, argv);
    return RunProgram(app);
}
