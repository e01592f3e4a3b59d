#pragma once
// A pseudo-terminal pair for the stand-in instrument: the instrument holds the master side, the
// program opens the slave device path as its serial port.

#include <string>

class TPseudoTerminal {
public:
    // Opens a master, unlocks its slave and sets the slave raw, so nothing is echoed or translated
    // before the program sets the line itself. Throws std::runtime_error when no pair can be had.
    TPseudoTerminal();
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

    // Closes the master: the slave side sees a hang-up, as when a USB adapter is pulled.
    void HangUp();

private:
    int master_ = -1;
    int slaveKeeper_ = -1;  // keeps the slave side alive between the program's opens
    std::string slavePath_;
};
