/*
 * Maps registry-style keys to INI files under the user's configuration folder: each part of the
 * key separated by a backslash or slash becomes a folder level, a leading "Software" is dropped,
 * and the last part names a ".ini" file. Values sit in that file under a section named by the
 * whole key string, read and written through TIniFile; a write first makes the missing folders and
 * then replaces the file through WriteFileAtomically.
 */
#include "Registry.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "AtomicFile.h"
#include "IniFile.h"

namespace {

std::string ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative paths are ignored; when neither variable holds an absolute path the empty result
    // makes every call fail.
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config";
    return {};
}

std::vector<std::string> KeyParts(const std::string& key)
{
    std::vector<std::string> parts;
    std::string part;
    // The added separator flushes the last part, and empty parts from doubled separators are
    // dropped: "Software\\Vendor\\\\Tool" gives {"Vendor", "Tool"}.
    for (char c : key + "\\") {
        if (c != '\\' && c != '/') {
            part += c;
            continue;
        }
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    auto isSoftware = [](const std::string& s) {
        static constexpr char kWord[] = "software";
        if (s.size() != sizeof kWord - 1) return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if ((s[i] | 0x20) != kWord[i]) return false;
        return true;
    };
    if (!parts.empty() && isSoftware(parts.front())) parts.erase(parts.begin());
    return parts;
}

bool MakeFolders(const std::string& path)
{
    // The search starts at index 1 so the leading '/' yields no empty prefix; folders that already
    // exist are accepted.
    for (std::size_t at = path.find('/', 1); ; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) return true;
    }
}

}  // namespace

std::string RegistryKeyFile(const std::string& key)
{
    const std::string folder = ConfigFolder();
    const std::vector<std::string> parts = KeyParts(key);
    if (folder.empty() || parts.empty()) return {};
    std::string path = folder;
    for (const std::string& part : parts) {
        // Rejecting "." and ".." keeps the path below the configuration folder.
        if (part == "." || part == "..") return {};
        path += "/" + part;
    }
    return path + ".ini";
}

bool RegistryReadString(const std::string& key, const std::string& name, std::string& value)
{
    const std::string file = RegistryKeyFile(key);
    if (file.empty()) return false;
    std::string text;
    if (!ReadWholeFile(file, text)) {
        // A key nobody wrote yet simply has no values.
        struct stat st {};
        // A file that exists but cannot be read is a failure; only a missing one reads as empty.
        if (stat(file.c_str(), &st) == 0) return false;
        value.clear();
        return true;
    }
    // The section is the key as given, "Software" prefix included, so readers and writers must
    // pass the same spelling.
    value = TIniFile(text).ReadString(key, name, "");
    return true;
}

bool RegistryWriteString(const std::string& key, const std::string& name, const std::string& value)
{
    const std::string file = RegistryKeyFile(key);
    if (file.empty() || !MakeFolders(file.substr(0, file.rfind('/')))) return false;
    std::string text;
    struct stat st {};
    // An existing file that cannot be read is left alone rather than replaced by one holding only
    // this value.
    if (!ReadWholeFile(file, text) && stat(file.c_str(), &st) == 0) return false;  // keep what we cannot read
    TIniFile ini(text);
    ini.WriteString(key, name, value);
    return WriteFileAtomically(file, ini.Text());
}
