#pragma once

#include <string>

// The folder under the program's folder where the report exports are offered.
inline constexpr const char* kReportFolder = "报表文件";

// Path of the Word report template "Model/Model.pat" under the program's folder. When the file is
// missing, shows "系统数据已遭到破坏！\r\r请重新安装系统！" and gives an empty text.
std::string GetReportTemplatePath();
