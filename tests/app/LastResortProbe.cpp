// A program whose main thread blocks for good once the signal handling is installed as main installs
// it: only the last resort can end it on a signal. It says "ready" on standard output once signals
// are handled, and returns 0 when its standard input closes. Arguments: none for the program's own
// bounds, else the same-request time and the bounds after the first and after a second request, in
// milliseconds.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "app/CloseOnSignal.h"
#include "app/ProgramEnd.h"

int main(int argc, char* argv[])
{
    HoldTerminationSignals();
    QCoreApplication app(argc, argv);
    TLastResort bounds = ProgramLastResort();
    if (argc == 4) {
        using std::chrono::milliseconds;
        bounds = {milliseconds(std::atol(argv[1])), milliseconds(std::atol(argv[2])), milliseconds(std::atol(argv[3]))};
    }
    CloseOnTerminationSignals([](std::chrono::steady_clock::time_point) {}, bounds);
    std::printf("ready\n");
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
