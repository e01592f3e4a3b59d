/*
 * Gives the program's folder: a path set through SetProgramFolder wins, else the executable's
 * folder, read once from /proc/self/exe and kept.
 */
#include "ProgramFolder.h"

#include <climits>
#include <unistd.h>

#include "StringHelpers.h"

namespace {

std::string& Override()
{
    static std::string folder;
    return folder;
}

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminating zero, so only n bytes are used; when it fails, the current
    // folder "./" is used.
    if (n <= 0) return "./";
    const std::string exe(path, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

std::string ProgramFolder()
{
    if (!Override().empty()) return Override();
    static const std::string folder = ExecutableFolder();
    return folder;
}

void SetProgramFolder(const std::string& path) { Override() = AddBackslash(path); }
