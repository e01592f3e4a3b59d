#pragma once
// The message of a file that could not be written (or read): the program's own message first, then
// the file and the reason, so that the operator knows what to put right.

#include <string>

// The layout of every such message: "<message>\r\r文件：<path>\r原因：<reason>". Path is shown as
// given (UTF-8).
std::string FileFailureText(const std::string& message, const std::string& path, const std::string& reason);

// "保存数据文件失败！\r\r文件：/path/x.ruv\r原因：没有写入权限". Error is the errno of the failure,
// 0 (no reason known) reading as EIO.
std::string WriteFailureText(const std::string& message, const std::string& path, int error);

// The same for a folder that could not be made: "<message>\r\r文件夹：<folder>\r原因：<reason>".
std::string FolderFailureText(const std::string& message, const std::string& folder, int error);

// The reason of a write that has just failed: errno, or EIO when the writer left none. Whether the
// write failed is the writer's result to tell, never errno's; errno is cleared before the write, so
// that what an earlier call left there is not taken for the writer's reason.
int FailedWriteErrno();
