#pragma once
// The lock password as it is kept in the registry value "Password" under "SOFTWARE\ORLO\TAV":
// each byte scrambled by itself. The callers work on a copy of gPassword and take the result back up
// to its first zero byte.

#include <string>

inline constexpr const char* kPasswordKey = "SOFTWARE\\ORLO\\TAV";
inline constexpr const char* kPasswordValue = "Password";
inline constexpr const char* kDefaultPassword = "6093";

// b := (b xor 0x11) - 1 over the first Len bytes of Text (no further than its end), modulo 256.
void EncodePassword(std::string& text, int len);

// b := (b + 1) xor 0x11: undoes EncodePassword.
void DecodePassword(std::string& text, int len);

// Reads (Write false) or stores (Write true) the string value Name of Key. Reading a value that does
// not exist gives empty; a key that cannot be opened leaves Value unchanged and says nothing. False
// when the key could not be opened or the value not stored.
bool RegStringValue(const std::string& key, const std::string& name, std::string& value, bool write);
