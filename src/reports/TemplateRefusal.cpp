/*
 * Turns a refusal of the Word package or of its XML into one line for the operator. It quotes the
 * exceeded limit from the TZipPackage and XML constants and names the part or encoding concerned.
 * It also words a table cell that the template lacks.
 */
#include "TemplateRefusal.h"

#include "platform/word/TZipPackage.h"
#include "platform/word/WordXml.h"

namespace {

// Gives whole mebibytes, rounded down by the shift: 32 << 20 bytes gives "32 MiB", and one byte
// less gives "31 MiB".
std::string Mebibytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

std::string TemplateRefusalReason(const TRefusal& refusal)
{
    // Built once for the kinds that name a part; the other kinds ignore it.
    const std::string part = "部件 " + refusal.part;
    switch (refusal.kind) {
    // None means no refusal and falls through to the empty string at the end.
    case TRefusalKind::None: break;
    case TRefusalKind::ArchiveTooLarge: return "文件超过 " + Mebibytes(TZipPackage::kMaxArchiveBytes);
    case TRefusalKind::TooManyParts: return "部件超过 " + std::to_string(TZipPackage::kMaxEntries) + " 个";
    case TRefusalKind::DirectoryTooLarge: return "压缩包目录超过 " + Mebibytes(TZipPackage::kMaxDirectoryBytes);
    case TRefusalKind::NotZip: return "不是 .docx 文件，或文件已损坏";
    case TRefusalKind::BadPartName: return "部件名称不合规，或两个部件名称相同（不分大小写）";
    case TRefusalKind::PartIsFolder: return part + " 与文件夹同名";
    case TRefusalKind::UnpackedTooLarge: return "解压后超过 " + Mebibytes(TZipPackage::kDefaultMaxTotalBytes);
    case TRefusalKind::PartSizeWrong: return part + " 解压后的大小与压缩包所记不符";
    case TRefusalKind::NoContentTypes: return "缺少部件 [Content_Types].xml";
    case TRefusalKind::NoPackageRelationships: return "缺少部件 _rels/.rels";
    case TRefusalKind::NoMainRelationship: return part + " 没有指明主文档";
    case TRefusalKind::NoMainDocument: return "缺少主文档部件";
    case TRefusalKind::NotXml: return part + " 不是格式正确的 XML";
    case TRefusalKind::UnknownEncoding: return part + " 的编码 " + refusal.encoding + " 无法识别";
    case TRefusalKind::WrongEncoding: return part + " 的内容不是有效的 " + refusal.encoding + " 编码";
    case TRefusalKind::XmlTooLarge: return part + " 超过 " + Mebibytes(kMaxXmlPartBytes);
    case TRefusalKind::XmlTooManyTags: return part + " 的标记超过 " + std::to_string(kMaxXmlPartTags) + " 个";
    case TRefusalKind::XmlTooDeep: return part + " 的嵌套超过 " + std::to_string(kMaxXmlDepth) + " 层";
    // Unlike the other part kinds, this one names the part as the main document rather than as
    // "部件".
    case TRefusalKind::NotWordDocument: return "主文档 " + refusal.part + " 不是 Word 文档";
    }
    return {};
}

std::string MissingCellReason(bool anyTable, int row, int column)
{
    // Row and column are written as given; when there is no table at all, the cell position is
    // left out.
    if (!anyTable) return "文档中没有表格";
    return "表格 1 没有第 " + std::to_string(row) + " 行第 " + std::to_string(column) + " 列";
}
