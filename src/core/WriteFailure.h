#pragma once
// The message of a file that could not be written: the program's own message first, then the file
// and the reason the system gave, so that the operator knows what to put right.

#include <string>

// "保存数据文件失败！\r\r文件：/path/x.ruv\r原因：没有写入权限". Path is shown as given (UTF-8); Error is
// the errno of the failure, 0 (no reason known) reading as EIO.
std::string WriteFailureText(const std::string& message, const std::string& path, int error);

// The reason of a write that has just failed: errno, or EIO when the writer left none. Whether the
// write failed is the writer's result to tell, never errno's.
int FailedWriteErrno();
