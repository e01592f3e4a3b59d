#pragma once
// The name under which a test record read from the instrument is saved in the test folder. The
// record's name comes from the instrument, so it is made safe first: it never leads outside the
// folder, never makes a hidden file and never replaces a file already there.

#include <string>

// A file name (UTF-8, without folder, ending in ".ruv") free in Folder: the record's name with path
// separators turned into "-" and control characters, surrounding blanks and leading dots left out;
// "记录<RecordNo>_<DateText>" when nothing of it is left; " (2)", " (3)" ... added when that file
// exists already. The name is cut, on a character boundary, where it would make the whole file name
// longer than 255 bytes, " (n)" and ".ruv" included.
std::string RecordFileName(const std::string& folder, const std::string& recordName, int recordNo,
                           const std::string& dateText);
