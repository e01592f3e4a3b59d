#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "core/WriteFailure.h"

namespace {

// The program's message first, then the file and the reason in the operator's words.
TEST(WriteFailureText, NamesTheFileAndTheReasonBeneathTheMessage)
{
    struct TCase {
        int error;
        const char* reason;
    };
    const TCase cases[] = {
        {ENOSPC, "磁盘空间不足"},   {EACCES, "没有写入权限"}, {EPERM, "没有写入权限"},
        {EROFS, "只读文件系统"},    {ENOENT, "文件夹不存在"}, {ENAMETOOLONG, "文件名太长"},
        {EDQUOT, "超出磁盘配额"},   {EEXIST, "同名的文件都已存在"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WriteFailureText("保存数据文件失败！", "/path/x.ruv", c.error),
                  std::string("保存数据文件失败！\r\r文件：/path/x.ruv\r原因：") + c.reason);

    // A reason without words of ours is the system's own; none known, the disk's.
    EXPECT_EQ(WriteFailureText("另存为数据文件失败！", "/p/y.ruv", EXDEV),
              std::string("另存为数据文件失败！\r\r文件：/p/y.ruv\r原因：") + std::strerror(EXDEV));
    EXPECT_EQ(WriteFailureText("转换成Excel格式失败！", "/p/r.xlsx", EIO), "转换成Excel格式失败！\r\r文件：/p/r.xlsx\r原因：磁盘读写出错");
    EXPECT_EQ(WriteFailureText("转换成Excel格式失败！", "/p/r.xlsx", 0), "转换成Excel格式失败！\r\r文件：/p/r.xlsx\r原因：磁盘读写出错");
}

// A folder that could not be made is named as a folder, with the reason in the same words.
TEST(FolderFailureText, NamesTheFolderAndTheReasonBeneathTheMessage)
{
    EXPECT_EQ(FolderFailureText("启动Excel失败！", "/p/.w.work", ENOSPC), "启动Excel失败！\r\r文件夹：/p/.w.work\r原因：磁盘空间不足");
    EXPECT_EQ(FolderFailureText("启动Excel失败！", "/p/.w.work", 0), "启动Excel失败！\r\r文件夹：/p/.w.work\r原因：磁盘读写出错");
}

}  // namespace
