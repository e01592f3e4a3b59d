// tav-instrument-sim: the stand-in breaker tester on a pseudo-terminal (or a given serial device).
// Prints the device path for the program's port setting, then answers until interrupted.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "InstrumentSession.h"

namespace {

// Goes to standard error. It runs for an unknown option and after any parse error.
void Usage()
{
    std::fputs(
        "usage: tav-instrument-sim [options]\n"
        "  --device PATH          answer on this serial device instead of a new pseudo-terminal\n"
        "  --baud RATE            line rate for --device (default 57600)\n"
        "  --seed N               varies the simulated breaker\n"
        "  --calibration-fails    voltage calibration answers with an error\n"
        "  --calibration-time MS  from the calibration command to its result (default 1500)\n"
        "  --progress-interval MS between two notices of a run (default 500)\n"
        "  --time-scale X         the operation takes X times the test time (default 1)\n"
        "  --corrupt CODE         invert the checksum of every reply beginning with CODE\n"
        "  --drop CODE:OFFSET:N   leave out N bytes at OFFSET\n"
        "  --delay CODE:OFFSET:MS pause MS milliseconds before the byte at OFFSET\n"
        "  --cut CODE:N           send only the first N bytes\n"
        "  --garbage CODE:N:MS    send N random bytes and pause MS before the reply\n"
        "  --hangup CODE:OFFSET   hang up the line after OFFSET bytes\n"
        "  --hold CODE:OFFSET     stop before the byte at OFFSET until SIGUSR1 (kill -USR1 PID)\n"
        "  --verbose              log each reply on standard error\n"
        "CODE is a character (F, J, D, K ...) or a number such as 0x71.\n",
        stderr);
}

std::uint8_t ParseCode(const std::string& text)
{
    // A one-character text is taken as that character's code, so "F" is 0x46 and "5" is 0x35, not
    // 5.
    if (text.size() == 1) return static_cast<std::uint8_t>(text[0]);
    // Base 0 accepts "0x71", "113" or an octal "0161". A value above 255 keeps only its low byte
    // ("0x171" gives 0x71), and text that is not a number throws.
    return static_cast<std::uint8_t>(std::stoul(text, nullptr, 0));
}

// "CODE:a:b" into the fault's fields, in the order given by the option.
TFault ParseFault(TFault::TKind kind, const std::string& fields)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Splits at each colon: "D:4:2" gives "D", "4", "2". An empty text gives one empty part, and
    // ParseCode then throws on it.
    for (std::size_t colon; (colon = fields.find(':', from)) != std::string::npos; from = colon + 1)
        parts.push_back(fields.substr(from, colon - from));
    parts.push_back(fields.substr(from));
    // A field that is left out counts as 0, so "--drop F:3" drops 0 bytes at offset 3. Fields are
    // read in base 10.
    auto number = [&](std::size_t i) { return i < parts.size() ? std::stoul(parts[i]) : 0ul; };
    TFault fault;
    fault.kind = kind;
    // at(0) cannot throw, because parts always holds at least one element.
    fault.code = ParseCode(parts.at(0));
    switch (kind) {
    case TFault::TKind::Drop: fault.offset = number(1), fault.count = number(2); break;
    case TFault::TKind::Delay: fault.offset = number(1), fault.pause = std::chrono::milliseconds(number(2)); break;
    case TFault::TKind::Cut: fault.count = number(1); break;
    case TFault::TKind::Garbage: fault.count = number(1), fault.pause = std::chrono::milliseconds(number(2)); break;
    case TFault::TKind::HangUp: fault.offset = number(1); break;
    // Only the code matters here; any fields after it are ignored, as are extra fields for the
    // other kinds.
    case TFault::TKind::CorruptChecksum: break;
    }
    return fault;
}

}  // namespace

int main(int argc, char** argv)
{
    // Anything not set by an option keeps its default from TSessionOptions.
    TSessionOptions options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            auto value = [&]() -> std::string {
                // Advances i past the option's argument so it is not read again as an option. It
                // throws when the option is the last word on the line.
                if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--device") options.devicePath = value();
            else if (arg == "--baud") options.baudRate = static_cast<std::uint32_t>(std::stoul(value()));
            else if (arg == "--seed") options.instrument.seed = static_cast<std::uint32_t>(std::stoul(value()));
            else if (arg == "--calibration-fails") options.instrument.calibrationFails = true;
            else if (arg == "--calibration-time") options.instrument.calibrationTime = std::chrono::milliseconds(std::stoul(value()));
            else if (arg == "--progress-interval") options.instrument.progressInterval = std::chrono::milliseconds(std::stoul(value()));
            else if (arg == "--time-scale") options.instrument.operationTimeScale = std::stod(value());
            else if (arg == "--corrupt") options.faults.push_back(ParseFault(TFault::TKind::CorruptChecksum, value()));
            else if (arg == "--drop") options.faults.push_back(ParseFault(TFault::TKind::Drop, value()));
            else if (arg == "--delay") options.faults.push_back(ParseFault(TFault::TKind::Delay, value()));
            else if (arg == "--cut") options.faults.push_back(ParseFault(TFault::TKind::Cut, value()));
            else if (arg == "--garbage") options.faults.push_back(ParseFault(TFault::TKind::Garbage, value()));
            else if (arg == "--hangup") options.faults.push_back(ParseFault(TFault::TKind::HangUp, value()));
            else if (arg == "--hold") {
                // Parsed as a hang-up only because --hold has the same CODE:OFFSET shape; just the
                // code and the offset are kept.
                const TFault held = ParseFault(TFault::TKind::HangUp, value());  // the same CODE:OFFSET
                options.holds.push_back({held.code, held.offset});
            } else if (arg == "--verbose") options.verbose = true;
            else {
                Usage();
                // "--help" also lands here as an unknown option, but it exits with 0 rather than
                // 2.
                return arg == "--help" ? 0 : 2;
            }
        }
    } catch (const std::exception& e) {
        // Catches the throws of the value lambda, stoul, stod and ParseCode. A bad option line
        // exits with 2 after the usage text.
        std::fprintf(stderr, "tav-instrument-sim: %s\n", e.what());
        Usage();
        return 2;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    // A new thread inherits the creating thread's mask. Because the session's thread also blocks
    // these signals, they stay pending until sigwait below takes them instead of ending the
    // process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the session's thread starts

    try {
        TInstrumentSession session(options);
        session.Start();
        std::printf("%s\n", session.DevicePath().c_str());
        // When stdout is a pipe it is fully buffered; flushing makes the path visible at once to
        // whoever starts the simulator.
        std::fflush(stdout);
        int received = 0;
        while (sigwait(&signals, &received) == 0 && received == SIGUSR1) session.Release();
        session.Stop();
    } catch (const std::exception& e) {
        // Errors from building or starting the session exit with 1, apart from the exit code 2
        // used for bad options.
        std::fprintf(stderr, "tav-instrument-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
