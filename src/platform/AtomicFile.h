#pragma once
// Replaces a file only when its new content is wholly on disk: the bytes go to a temporary file in the
// same folder, are flushed, and the temporary is renamed over the target. A failed or interrupted
// write leaves the earlier file exactly as it was. Saving through a symbolic link writes the file the
// link points to; the link stays.
//
// The temporary has no name until it is complete where the file system allows it, so a process killed
// in the middle of a save leaves nothing behind. Elsewhere it is a hidden file named after the target
// and the saving process (".Ruv.ini.tav-1234-Ab12Cd"): the next save of that target, or a sweep of
// the folder, removes those whose process is gone. Nothing else is ever removed: no entry of another
// name, of a process still running, nor anything but regular files and the work folders below.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Writes Content to Path. False (with errno set) when anything failed or the target is read-only;
// the target is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Writes Content under the first of Paths (all in one folder) that names nothing yet, never replacing
// anything: the file appears whole under that name or not at all, also when the process is killed
// half-way. Returns the index of the name taken, or -1 with errno set (EEXIST when every name was
// taken); no temporary is left behind.
int WriteNewFileAtomically(const std::vector<std::string>& paths, std::string_view content);

// Removes from Folder the temporaries of saves, and the work folders, whose process has ended.
void RemoveStaleTemporaries(const std::string& folder);

// Makes Folder, a new folder under Parent for a writer whose library works on files by name (its
// output, its own temporaries), named as a temporary of Base with ".work" added
// (".workbook.tav-1234-Ab12Cd.work"): should the process be killed, the sweep of Parent removes it
// with the files in it. False (errno set) when it cannot be made; Folder is then the one tried last.
bool MakeWorkFolder(const std::string& parent, const std::string& base, std::string& folder);

// Removes a work folder with the files in it, keeping errno as it was.
void RemoveWorkFolder(const std::string& folder);

// Reads a whole regular file into Content. False when it does not exist, is not a regular file, cannot
// be read, or holds more than MaxBytes (errno EFBIG: reading stops there); Content is then unchanged.
bool ReadWholeFile(const std::string& path, std::string& content,
                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
