/*
 * Opens a pseudo-terminal master, unlocks its slave and keeps a descriptor to the slave itself;
 * HangUp and the destructor close the master.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

TPseudoTerminal::TPseudoTerminal()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        // errno is read before close can change it.
        const std::string reason = std::strerror(errno);
        if (master_ >= 0) ::close(master_);
        throw std::runtime_error("no pseudo-terminal: " + reason);
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        throw std::runtime_error("no pseudo-terminal name");
    }
    slavePath_ = name;
    // A failed open here is tolerated; the slave then is neither kept nor set raw.
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeeper_ >= 0) {
        termios t{};
        if (::tcgetattr(slaveKeeper_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slaveKeeper_, TCSANOW, &t);
        }
    }
}

TPseudoTerminal::~TPseudoTerminal()
{
    HangUp();
    if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
}

void TPseudoTerminal::HangUp()
{
    if (master_ >= 0) ::close(master_);
    // Reset so a later HangUp or the destructor closes nothing twice.
    master_ = -1;
}
