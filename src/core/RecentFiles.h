#pragma once
// The recently opened test files: gRecentFiles in memory (UTF-8 paths, newest first, at most five
// after an addition), OldFile.dat in the program's folder (one GBK path per line, CR LF).

#include <string>

// OldFile.dat in the program's folder.
std::string RecentFilesPath();

// Fills gRecentFiles from OldFile.dat, in file order; a line ends at CR LF, CR or LF. Lines that are
// empty or not valid GBK are left out: they could only open nothing.
void LoadRecentFiles();

// Puts FileName at the top of gRecentFiles: an entry of the same path moves up, else the path is
// added; then the last entry goes when there are more than five.
void AddRecentFile(const std::string& fileName);

// Writes gRecentFiles to OldFile.dat and releases the list. Paths that GBK cannot hold are left out of
// the file rather than written wrongly. False when the file could not be written; the earlier file is
// then as it was.
bool SaveRecentFiles();
