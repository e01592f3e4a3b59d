#pragma once
// The settings file Ruv.ini (section "Common") in the program's folder: the settings record
// gTestParam and the settings globals gCommPort, gCommRate, giLRAdjust and giTopAdjust.

#include <string>

// Fills the settings globals and every field of gTestParam from Ruv.ini; whatever is missing or not a
// whole number takes its default. Never fails.
void LoadSettings();

// The settings file: Ruv.ini in the program's folder.
std::string SettingsFilePath();

// Writes the same globals and fields back, keeping everything else the file holds. False when the
// file could not be written; the earlier file is then untouched.
bool SaveSettings();

// A port for this run only, in place of the one Ruv.ini names (the stand-in instrument's, say):
// LoadSettings puts it into gCommPort, and SaveSettings keeps the file's port as long as gCommPort is
// still this one; a port chosen meanwhile is saved as usual. Empty: none.
void SetSessionPort(const std::string& port);
