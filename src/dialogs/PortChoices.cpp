/*
 * Lists COM1 to COM16 first. Then each entry of the device folder is tested against the three
 * prefixes and kept when one to six digits follow. The kept entries are sorted by kind, number and
 * name, and their full paths are appended.
 */
#include "PortChoices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

std::vector<std::string> SerialPortChoices(const std::string& devFolder)
{
    std::vector<std::string> choices;
    for (int n = 1; n <= 16; ++n) choices.push_back("COM" + std::to_string(n));

    const std::string kinds[] = {"ttyUSB", "ttyACM", "ttyS"};
    struct TDevice {
        int kind;
        unsigned long number;
        std::string name;
        bool operator<(const TDevice& other) const { return std::tie(kind, number, name) < std::tie(other.kind, other.number, other.name); }
    };
    std::vector<TDevice> found;
    // With the error_code overload, an unreadable folder gives an empty range instead of an
    // exception, which leaves only the COM names.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(devFolder, error)) {
        const std::string name = entry.path().filename().string();
        for (int kind = 0; kind < 3; ++kind) {
            const std::string& prefix = kinds[kind];
            // At most six digits keeps stoul within range. Sorting by the number rather than the
            // text puts ttyUSB2 before ttyUSB10.
            const std::string digits = name.substr(std::min(prefix.size(), name.size()));
            if (name.rfind(prefix, 0) != 0 || digits.empty() || digits.size() > 6 ||
                !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
                continue;
            found.push_back({kind, std::stoul(digits), name});
        }
    }
    std::sort(found.begin(), found.end());
    // A slash is added only when missing, so "/dev" and "/dev/" give the same paths.
    const std::string folder = devFolder.empty() || devFolder.back() == '/' ? devFolder : devFolder + "/";
    for (const TDevice& device : found) choices.push_back(folder + device.name);
    return choices;
}
