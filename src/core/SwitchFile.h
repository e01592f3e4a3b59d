#pragma once
// Switch-type files: the speed definition of one breaker type, 19 bytes, kept as
// "<name>.switch" in the folder "开关型号" under the program's folder. The name is stored only as
// the file name; byte 0 of the file holds its length in GBK bytes.

#include <string>
#include <vector>

#include "TTestParam.h"

inline constexpr std::size_t kSwitchFileBytes = 19;
inline constexpr const char* kSwitchExt = ".switch";
inline constexpr const char* kSwitchFolder = "开关型号";

// The names (file names without ".switch", UTF-8) of the types kept in Dir, sorted as a locale sorts
// them: without regard to case, punctuation before digits before letters, Chinese names last. Every
// entry whose name's first ".switch" (in any case) stands at its end counts. An empty or missing
// folder gives an empty list.
std::vector<std::string> ListSwitchTypes(const std::string& dir);

// Writes the 19-byte file. True when all of it was written; on false the earlier file is as it was
// and errno holds the cause.
bool WriteSwitchFile(const std::string& fileName, const TSwitchType& switchType);

// Reads the numeric fields of a 19-byte file into SwitchType (its name is the caller's to set). True
// when all 19 bytes were read; on false SwitchType is unchanged.
bool ReadSwitchFile(const std::string& fileName, TSwitchType& switchType);

// Stores the type as "<strSpeedFile>.switch" in the switch-type folder, creating the folder when
// missing, and reports a failure itself with "保存开关型号信息失败！", the file and the reason. A name
// that cannot be a file name (see IsSwitchTypeName) fails the same way.
bool SaveSwitchType(const TSwitchType& switchType);

// Whether Name (UTF-8) can name a type file inside the switch-type folder: not empty, not "." or "..",
// without "/", "\" or control characters.
bool IsSwitchTypeName(const std::string& name);

// The file of the type Name in Dir: the entry that lists as Name, whatever the case of its extension,
// else Name + ".switch" (where a new type is saved).
std::string SwitchTypeFile(const std::string& dir, const std::string& name);

// The switch-type folder under the program's folder, with a trailing "/".
std::string SwitchTypeFolder();
