#pragma once
// Byte-string helpers: lengths and counts are in bytes, so a GBK character counts two.

#include <string>

// S with the path separator "/" appended when S is not empty and does not already end in one.
std::string AddBackslash(const std::string& s);

// The last min(N, length) bytes of S; empty for N <= 0.
std::string RightStr(const std::string& s, int n);

// The first min(N, length) bytes of S; empty for N <= 0.
std::string LeftStr(const std::string& s, int n);
