#include "RecentFiles.h"

#include <algorithm>
#include <string_view>

#include "platform/AtomicFile.h"
#include "GbkText.h"
#include "ProgramFolder.h"
#include "UDataCenter.h"

namespace {

constexpr std::size_t kMaxRecentFiles = 5;

}  // namespace

std::string RecentFilesPath() { return ProgramFolder() + "OldFile.dat"; }

void LoadRecentFiles()
{
    gRecentFiles.clear();
    std::string text;
    if (!ReadWholeFile(RecentFilesPath(), text)) return;
    // A line ends at CR LF, at CR or at LF alone, so no entry keeps a CR that the next save could not
    // write back: what is loaded is what is saved.
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        const std::size_t next = end == std::string_view::npos ? rest.size()
                                 : rest.compare(end, 2, "\r\n") == 0 ? end + 2
                                                                       : end + 1;
        rest.remove_prefix(next);
        std::size_t invalid = 0;
        std::string path = GbkToUtf8(line, &invalid);
        if (!path.empty() && invalid == 0) gRecentFiles.push_back(std::move(path));
    }
}

void AddRecentFile(const std::string& fileName)
{
    // Paths are compared exactly: on this platform two names that differ in case are two files.
    const auto found = std::find(gRecentFiles.begin(), gRecentFiles.end(), fileName);
    if (found != gRecentFiles.end())
        std::rotate(gRecentFiles.begin(), found, found + 1);
    else
        gRecentFiles.insert(gRecentFiles.begin(), fileName);
    if (gRecentFiles.size() > kMaxRecentFiles) gRecentFiles.pop_back();
}

bool SaveRecentFiles()
{
    std::string text;
    for (const std::string& path : gRecentFiles) {
        std::size_t invalid = 0;
        const std::string line = Utf8ToGbk(path, &invalid);
        if (invalid == 0 && line.find_first_of("\r\n") == std::string::npos) text += line + "\r\n";
    }
    const bool saved = WriteFileAtomically(RecentFilesPath(), text);
    gRecentFiles.clear();
    return saved;
}
