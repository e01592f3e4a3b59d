#pragma once
// The one conversion between the GBK texts of records and files (Windows code page 936) and the
// UTF-8 texts of the file system and the windows.
//
// Nothing is dropped silently and nothing stops the conversion: a byte sequence that is not GBK
// becomes U+FFFD (one per bad byte), a character that GBK cannot hold becomes "?" (one per
// character, as Windows does), and the rest of the text converts as usual. The count of such
// replacements is given back through Invalid when the caller asks for it.

#include <cstddef>
#include <string>
#include <string_view>

std::string GbkToUtf8(std::string_view gbk, std::size_t* invalid = nullptr);
std::string Utf8ToGbk(std::string_view utf8, std::size_t* invalid = nullptr);

// The first whole characters of a GBK text that fit into Limit bytes (a character is never split).
std::string CutGbk(std::string_view gbk, std::size_t limit);
