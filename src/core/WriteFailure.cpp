#include "WriteFailure.h"

#include <cerrno>
#include <cstring>

namespace {

// The reason in the operator's words, where the system's own text would not be understood.
std::string WriteFailureReason(int error)
{
    switch (error) {
    case ENOSPC: return "磁盘空间不足";
    case EACCES:
    case EPERM: return "没有写入权限";
    case EROFS: return "只读文件系统";
    case ENOENT: return "文件夹不存在";
    case ENAMETOOLONG: return "文件名太长";
    case EDQUOT: return "超出磁盘配额";
    case ENOTDIR: return "路径中有一项不是文件夹";
    case EISDIR: return "已有同名的文件夹";
    case EEXIST: return "同名的文件都已存在";  // a file that may take no name of another
    case EFBIG: return "文件太大";
    case EIO: return "磁盘读写出错";
    case EINVAL: return "文件名不合法";
    default: return std::strerror(error);
    }
}

}  // namespace

std::string FileFailureText(const std::string& message, const std::string& path, const std::string& reason)
{
    return message + "\r\r文件：" + path + "\r原因：" + reason;
}

std::string WriteFailureText(const std::string& message, const std::string& path, int error)
{
    return FileFailureText(message, path, WriteFailureReason(error != 0 ? error : EIO));
}

std::string FolderFailureText(const std::string& message, const std::string& folder, int error)
{
    return message + "\r\r文件夹：" + folder + "\r原因：" + WriteFailureReason(error != 0 ? error : EIO);
}

int FailedWriteErrno() { return errno != 0 ? errno : EIO; }
