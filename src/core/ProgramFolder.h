#pragma once
// The folder of the program file, where its own files (Ruv.ini, OldFile.dat, the switch-type and
// test-record folders, the report template) live.

#include <string>

// The folder with a trailing "/".
std::string ProgramFolder();

// Uses Path as the program's folder from now on (tests point it at a temporary folder); an empty
// Path goes back to the folder of the executable.
void SetProgramFolder(const std::string& path);
