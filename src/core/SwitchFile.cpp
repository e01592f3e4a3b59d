#include "SwitchFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "FileReader.h"
#include "GbkText.h"
#include "LittleEndian.h"
#include "platform/Messages.h"
#include "ProgramFolder.h"
#include "StringHelpers.h"
#include "UDataCenter.h"
#include "WriteFailure.h"

namespace {

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Places of the ASCII characters in a locale's order: blanks and punctuation first (in code order),
// then digits, then letters without regard to case. All places stay below 0x80.
constexpr std::array<char, 128> kAsciiPlace = [] {
    std::array<char, 128> place{};
    auto isDigit = [](int c) { return c >= '0' && c <= '9'; };
    auto isLetter = [](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    char next = 0;
    for (int c = 0; c < 128; ++c)
        if (!isDigit(c) && !isLetter(c)) place[c] = next++;
    for (int c = '0'; c <= '9'; ++c) place[c] = next++;
    for (int c = 'A'; c <= 'Z'; ++c) place[c] = place[c + 32] = next++;
    return place;
}();

// Sorting key: the name as GBK with its ASCII characters at their places, so that Chinese names
// follow every ASCII one in the pinyin order of the code page, as a Chinese Windows locale sorts them.
std::string SortKey(const std::string& name)
{
    std::string key = Utf8ToGbk(name);
    for (char& c : key)
        if (static_cast<unsigned char>(c) < 0x80) c = kAsciiPlace[static_cast<unsigned char>(c)];
    return key;
}

// Visits the entries of Dir that are types, with each one's type name and file name.
template <typename Visit>
void ForEachTypeEntry(const std::string& dir, Visit visit)
{
    DIR* folder = opendir(AddBackslash(dir).c_str());
    if (folder == nullptr) return;
    const std::string ext = UpperAscii(kSwitchExt);
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        const auto at = UpperAscii(name).find(ext);
        if (at != std::string::npos && at + ext.size() == name.size() && visit(LeftStr(name, static_cast<int>(at)), name))
            break;
    }
    closedir(folder);
}

}  // namespace

bool IsSwitchTypeName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // Separators of this system and of the one the instrument's files come from, and control
    // characters, which no file name shown to an operator should hold.
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

std::string SwitchTypeFolder() { return ProgramFolder() + kSwitchFolder + "/"; }

std::string SwitchTypeFile(const std::string& dir, const std::string& name)
{
    // Should both Y.switch and Y.SWITCH be there, the one a new save would write is the one used.
    const std::string exact = AddBackslash(dir) + name + kSwitchExt;
    struct stat st {};
    if (lstat(exact.c_str(), &st) == 0) return exact;
    std::string found = exact;
    ForEachTypeEntry(dir, [&](const std::string& type, const std::string& file) {
        if (type != name) return false;
        found = AddBackslash(dir) + file;
        return true;
    });
    return found;
}

std::vector<std::string> ListSwitchTypes(const std::string& dir)
{
    std::vector<std::string> names;
    ForEachTypeEntry(dir, [&](std::string type, const std::string&) {
        names.push_back(std::move(type));
        return false;
    });

    std::vector<std::pair<std::string, std::string>> keyed;
    for (std::string& name : names) keyed.emplace_back(SortKey(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& [key, name] : keyed) names.push_back(std::move(name));
    return names;
}

bool WriteSwitchFile(const std::string& fileName, const TSwitchType& switchType)
{
    std::string content;
    AppendByte(content, static_cast<std::uint8_t>(std::min(switchType.strSpeedFile.size(), kShortTextBytes)));
    AppendByte(content, switchType.iHeFenDian);
    AppendByte(content, switchType.iChaoCheng);
    AppendByte(content, switchType.iCloseVMode);
    AppendInt32(content, switchType.iClosePreS);
    AppendInt32(content, switchType.iCloseStartPer);
    AppendByte(content, switchType.iOpenVMode);
    AppendInt32(content, switchType.iOpenLastS);
    AppendByte(content, switchType.iOpenEndPer);
    AppendByte(content, switchType.iMaxSpeedMode);
    return WriteFileAtomically(fileName, content);
}

bool ReadSwitchFile(const std::string& fileName, TSwitchType& switchType)
{
    TFileReader file(fileName);
    std::array<std::uint8_t, kSwitchFileBytes> bytes{};
    if (file.Read(bytes.data(), bytes.size()) != TReadResult::Whole) return false;
    switchType.iHeFenDian = bytes[1];
    switchType.iChaoCheng = bytes[2];
    switchType.iCloseVMode = bytes[3];
    switchType.iClosePreS = Int32At(&bytes[4]);
    switchType.iCloseStartPer = Int32At(&bytes[8]);
    switchType.iOpenVMode = bytes[12];
    switchType.iOpenLastS = Int32At(&bytes[13]);
    switchType.iOpenEndPer = bytes[17];
    switchType.iMaxSpeedMode = bytes[18];
    return true;
}

bool SaveSwitchType(const TSwitchType& switchType)
{
    const std::string folder = SwitchTypeFolder();
    const std::string name = GbkToUtf8(switchType.strSpeedFile);
    std::string file = folder + name + kSwitchExt;
    int error = EINVAL;
    if (IsSwitchTypeName(name)) {
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            error = FailedWriteErrno();
        } else {
            file = SwitchTypeFile(folder, name);
            errno = 0;
            if (WriteSwitchFile(file, switchType)) return true;
            error = FailedWriteErrno();
        }
    }
    ShowMessage(WriteFailureText("保存开关型号信息失败！", file, error), kMsgCaption, TMsgIcon::Information);
    return false;
}
