/*
 * Holds the steps taken at the program's start and end. At start it removes temporaries left by
 * cut-off saves, then loads gPassword from the registry. At the end it saves the settings, the
 * recent files and the encoded password, and collects every failed target into one warning.
 */
#include "ProgramState.h"

#include <string>
#include <vector>

#include "Password.h"
#include "ProgramFolder.h"
#include "RecentFiles.h"
#include "ReportTemplate.h"
#include "Settings.h"
#include "SwitchFile.h"
#include "TestFile.h"
#include "UDataCenter.h"
#include "platform/AtomicFile.h"
#include "platform/Messages.h"
#include "platform/Registry.h"

namespace {

// The scrambled password is taken back as a zero-ended text.
std::string UpToFirstZero(const std::string& text) { return text.substr(0, text.find('\0')); }

// Everything before the last '/'. A path without '/' comes back whole, since rfind then gives
// npos.
std::string FolderOf(const std::string& file) { return file.substr(0, file.rfind('/')); }

}  // namespace

void RemoveStaleTemporariesAtStart()
{
    const std::string folder = ProgramFolder();
    // The empty entry stands for the program folder itself.
    for (const std::string& sub : {std::string(), std::string("Data"), std::string(kSwitchFolder), std::string(kTestFolder),
                                   std::string(kReportFolder)})
        RemoveStaleTemporaries(folder + sub);
    const std::string keyFile = RegistryKeyFile(kPasswordKey);
    if (!keyFile.empty()) RemoveStaleTemporaries(FolderOf(keyFile));
}

void LoadLockPassword()
{
    std::string password;
    RegStringValue(kPasswordKey, kPasswordValue, password, false);
    if (password.empty()) {
        gPassword = kDefaultPassword;
        return;
    }
    DecodePassword(password, static_cast<int>(password.size()));
    gPassword = UpToFirstZero(password);
}

void SaveProgramState()
{
    std::vector<std::string> unsaved;
    if (!SaveSettings()) unsaved.push_back(SettingsFilePath());
    if (!SaveRecentFiles()) unsaved.push_back(RecentFilesPath());
    // A copy is encoded, so gPassword stays plain for the rest of the run.
    std::string password = gPassword;
    EncodePassword(password, static_cast<int>(password.size()));
    password = UpToFirstZero(password);
    if (!RegStringValue(kPasswordKey, kPasswordValue, password, true)) {
        const std::string keyFile = RegistryKeyFile(kPasswordKey);
        // When the registry layer names no backing file, the key path itself is shown.
        unsaved.push_back(keyFile.empty() ? kPasswordKey : keyFile);
    }
    if (unsaved.empty()) return;
    std::string text = "保存文件失败！\r";
    for (const std::string& file : unsaved) text += "\r" + file;
    ShowMessage(text, kMsgCaption, TMsgIcon::Warning);
}
