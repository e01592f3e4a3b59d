#pragma once
// The names of the parts of a zip package, as far as we let them in: a name must mean the same to
// every program that unpacks or reads the package, so that it can neither lead outside the folder the
// package is unpacked into nor stand for a part other than the one we edit.

#include <string>
#include <string_view>

// A relative name of valid UTF-8 (no overlong or surrogate forms), without control characters,
// backslashes or a drive letter, whose segments are neither empty, ".", nor hold "..". A folder entry
// ("word/") ends with its one slash.
bool IsSafePartName(std::string_view name);

// What two names that Office takes for the same part (letters in either case) have in common.
std::string PartNameKey(std::string_view name);
