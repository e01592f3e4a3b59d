#pragma once
// Why the Word export refuses the report template, in the operator's words, for the reason line
// beneath "模板格式不匹配！" (FileFailureText): which bound or rule the template broke, naming the
// part concerned, and its encoding where that is what is wrong.

#include <string>

#include "platform/word/Refusal.h"

// The reason for a template the Word document did not open ("文件超过 32 MiB" ...).
std::string TemplateRefusalReason(const TRefusal& refusal);

// The reason for a template whose table 1 has no cell at Row, Column: "文档中没有表格" when the
// document has no table at all.
std::string MissingCellReason(bool anyTable, int row, int column);

// The reason when the filled document could not be put together as a file.
inline constexpr const char* kReportNotAssembled = "无法生成报表文档";
