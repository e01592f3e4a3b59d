#pragma once
// The message of a file that could not be written: the program's own message first, then the file
// and the reason the system gave, so that the operator knows what to put right.

#include <string>

// "保存数据文件失败！\r\r文件：/path/x.ruv\r原因：没有写入权限". Path is shown as given (UTF-8); Error is
// the errno of the failure; 0 (no reason known) leaves the reason's line out.
std::string WriteFailureText(const std::string& message, const std::string& path, int error);
