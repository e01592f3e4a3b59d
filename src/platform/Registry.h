#pragma once
// Stand-in for the string values of the Windows registry. A key such as "SOFTWARE\ORLO\TAV" is kept
// as the file ORLO/TAV.ini in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config);
// each value is one line of that file. The leading "SOFTWARE" part names nothing on this platform
// and is left out.

#include <string>

// Reads value Name of Key into Value (empty when the value does not exist). False, with Value
// unchanged, when the key cannot be opened: no configuration folder, or a key path that would leave it.
bool RegistryReadString(const std::string& key, const std::string& name, std::string& value);

// Stores Value as value Name of Key, creating the key when missing. False when that failed.
bool RegistryWriteString(const std::string& key, const std::string& name, const std::string& value);

// The file that stands for Key, or empty when the key path is not acceptable.
std::string RegistryKeyFile(const std::string& key);
