/*
 * Finds the report template under the program folder and accepts only a regular file. Otherwise it
 * warns the operator and gives an empty path.
 */
#include "ReportTemplate.h"

#include <sys/stat.h>

#include "platform/Messages.h"
#include "ProgramFolder.h"
#include "StringHelpers.h"
#include "UDataCenter.h"

std::string GetReportTemplatePath()
{
    const std::string candidate = AddBackslash(ProgramFolder()) + "Model/" + "Model.pat";
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
    ShowMessage("系统数据已遭到破坏！\r\r请重新安装系统！", kMsgCaption, TMsgIcon::Warning, TMsgButtons::Ok);
    return {};
}
