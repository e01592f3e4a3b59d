#pragma once
// Replaces a file only when its new content is wholly on disk: the bytes go to a temporary file in the
// same folder, are flushed, and the temporary is renamed over the target. A failed or interrupted
// write leaves the earlier file exactly as it was.

#include <string>
#include <string_view>

// Writes Content to Path. False (with errno set) when anything failed or the target is read-only;
// the target is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// Reads a whole regular file into Content. False when it does not exist, is not a regular file or
// cannot be read; Content is then unchanged.
bool ReadWholeFile(const std::string& path, std::string& content);
