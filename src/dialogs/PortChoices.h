#pragma once
// The ports the serial-port dialog offers: "COM1" .. "COM16", then the serial devices present on this
// machine, which is how users here know their adapters.

#include <string>
#include <vector>

// "COM1".."COM16", then the entries of DevFolder named ttyUSB<n>, ttyACM<n> and ttyS<n>, in that order
// of kinds and by number within a kind, each as its full path.
std::vector<std::string> SerialPortChoices(const std::string& devFolder = "/dev");
