// A program that starts as the program starts and takes the signals with the program's own bounds, then
// blocks its main thread for good in a read(2) of its standard input: on a signal only the last resort
// can end it. It says "ready" on standard output once the signals are taken, and returns 0 when its
// standard input closes.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "app/CloseOnSignal.h"
#include "app/ProgramEnd.h"
#include "app/StandardStreams.h"

int main(int argc, char* argv[])
{
    OpenClosedStandardStreams();
    HoldTerminationSignals();
    QCoreApplication app(argc, argv);
    CloseOnTerminationSignals([](std::chrono::steady_clock::time_point) {}, ProgramLastResort());
    std::printf("ready\n");
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
