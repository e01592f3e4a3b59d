// The library of switch types on page 2 of the set-up dialog: listing, choosing, saving and deleting
// the .switch files of the folder "开关型号". The name the operator types becomes a file name, so a
// name that could lead out of that folder is refused before any file is touched.
#include <QLineEdit>
#include <QRadioButton>

#include <sys/stat.h>
#include <unistd.h>

#include "SetParamRows.h"
#include "UDlgSetParam.h"
#include "UDropDownCombo.h"
#include "core/SwitchFile.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "ui/URecordTexts.h"

namespace {

constexpr const char* kBadNameMessage = "“开关型号”不能含有“/”“\\”或控制字符，也不能是“.”或“..”！\r\r请重新输入！";

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The list is refilled from the folder; the text typed so far stays.
void TFrmSetParam::cbSpeedFileDropDown()
{
    const QString text = cbSpeedFile->currentText();
    cbSpeedFile->clear();
    for (const std::string& name : ListSwitchTypes(SwitchTypeFolder())) cbSpeedFile->addItem(QString::fromStdString(name));
    cbSpeedFile->setCurrentIndex(cbSpeedFile->findText(text, Qt::MatchExactly));
    cbSpeedFile->setEditText(text);
}

void TFrmSetParam::cbSpeedFileChange()
{
    const std::string name = cbSpeedFile->currentText().trimmed().toStdString();
    const std::string folder = SwitchTypeFolder();
    if (!IsSwitchTypeName(name) || !IsFolder(folder)) return;
    const std::string file = SwitchTypeFile(folder, name);
    TSwitchType type;
    if (!IsFile(file) || !ReadSwitchFile(file, type)) return;
    ShowSpeedDefinition(type);
}

void TFrmSetParam::BtnSaveClick()
{
    const QString name = cbSpeedFile->currentText().trimmed();
    if (name.isEmpty()) {
        ShowSetParamMessage("请先输入当前要保存的开关型号的名称！");
        return;
    }
    const std::string gbk = ToRecordText(name);
    if (!CheckLength(gbk, SetParamRows::kSpeedFile)) {
        cbSpeedFile->setFocus();
        return;
    }
    if (!IsSwitchTypeName(name.toStdString())) {
        ShowSetParamMessage(kBadNameMessage);
        cbSpeedFile->setFocus();
        return;
    }
    // A radio group with no item ticked keeps the value of the set-up in memory.
    TSwitchType type = gTestParam.SwitchType();
    if (!GatherSpeedDefinition(type, true)) return;
    type.strSpeedFile = gbk;
    SaveSwitchType(type);  // creates the folder; reports a failure itself
}

void TFrmSetParam::BtnDeleteClick()
{
    const std::string name = cbSpeedFile->currentText().trimmed().toStdString();
    if (name.empty()) return;
    if (!IsSwitchTypeName(name)) {
        ShowSetParamMessage(kBadNameMessage);
        cbSpeedFile->setFocus();
        return;
    }
    if (ShowMessage("确定把该开关型号删除吗？", kMsgCaption, TMsgIcon::Question, TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // unlink removes files only: an entry of the folder that is itself a folder stays.
    if (unlink(SwitchTypeFile(SwitchTypeFolder(), name).c_str()) != 0) {
        ShowSetParamMessage("开关型号删除失败！");
        return;
    }
    cbSpeedFile->setEditText(QString());
}
