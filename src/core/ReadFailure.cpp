/*
 * Turns the errno of a failed open or read into a short reason for the operator. 0 counts as a
 * disk error, and unlisted values use strerror.
 */
#include "ReadFailure.h"

#include <cerrno>
#include <cstring>

std::string ReadFailureReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "文件不存在";
    case EACCES:
    case EPERM: return "没有读取权限";
    case EISDIR: return "这是一个文件夹，不是文件";
    case EINVAL: return "不是普通文件";
    case ENAMETOOLONG: return "文件名太长";
    case 0:
    case EIO: return "磁盘读写出错";
    default: return std::strerror(error);
    }
}
