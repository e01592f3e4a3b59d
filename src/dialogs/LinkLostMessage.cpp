#include "LinkLostMessage.h"

#include "core/UDataCenter.h"
#include "platform/Messages.h"

// Frames the caller's sentence between a fixed lead and a fixed hint on reselecting the port.
void ShowLinkLost(const std::string& kept)
{
    ShowMessage("与测试仪的联机已断开！\r\r" + kept + "\r\r请检查连线，再在“系统”菜单的“通讯设置”中重新选择串口。", kMsgCaption,
                TMsgIcon::Error);
}
