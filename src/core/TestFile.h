#pragma once
// Test-data files (".ruv"): a 279-byte head with the stored fields of gTestParam, then the fifteen
// sample buffers gVoltData, gCurrData, gTravelData, gChanData[1..12], each as a little-endian Int32
// length and its bytes.

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kTestFileHeadBytes = 279;
inline constexpr const char* kTestFileExt = ".ruv";
inline constexpr const char* kTestFolder = "测试记录";

// Writes the test in memory to FileName (UTF-8). True when the whole file was written; on false the
// earlier file of that name, if any, is as it was, and Error (when given) holds the errno of the cause.
bool SaveTestFile(const std::string& fileName, int* error = nullptr);

// Writes the test in memory under the first of FileNames (one folder) that names no file yet, never
// replacing one; the file is there whole or not at all. The index of the name taken, or -1 with Error
// (when given) holding the errno of the cause: EEXIST when every name was taken.
int SaveNewTestFile(const std::vector<std::string>& fileNames, int* error = nullptr);

// Reads FileName into gTestParam and the fifteen buffers. True when the whole file was read; on false
// nothing in memory has changed and Reason (when given) says why in the operator's words: the
// system's reason, or what is wrong with a file that is there but not a sound test file. Shows nothing.
bool LoadTestFile(const std::string& fileName, std::string* reason = nullptr);
