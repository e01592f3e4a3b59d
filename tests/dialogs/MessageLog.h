#pragma once
// The messages a conversation shows, each as one line "icon|caption|text" so that a list compares
// whole, marked when a progress window was still on screen as it came: a conversation speaks only
// after its wait ended and its progress window closed.

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "platform/Messages.h"
#include "ui/UProcess.h"

class TMessageLog {
public:
    // Passes every message on to the handler installed before (the recorder, which answers it).
    TMessageLog()
    {
        FPrevious = SetMessageHandler([this](const TMessage& message) {
            static const char* const icons[] = {"none", "information", "warning", "error", "question"};
            std::string line = std::string(icons[static_cast<int>(message.icon)]) + "|" + message.caption + "|" + message.text;
            if (TDialogDriver::Showing<TFrmProcess>()) line = "[over the progress window] " + line;
            FLines.push_back(std::move(line));
            return FPrevious ? FPrevious(message) : TMsgResult::Ok;
        });
    }
    ~TMessageLog() { SetMessageHandler(std::move(FPrevious)); }
    TMessageLog(const TMessageLog&) = delete;
    TMessageLog& operator=(const TMessageLog&) = delete;

    const std::vector<std::string>& Lines() const { return FLines; }

private:
    TMessageHandler FPrevious;
    std::vector<std::string> FLines;
};

// The line of the message that says the link to the instrument was lost, with what was kept.
inline std::string LinkLostLine(const std::string& kept)
{
    return "error|TavmeterV1.2|与测试仪的联机已断开！\r\r" + kept + "\r\r请检查连线，再在“系统”菜单的“通讯设置”中重新选择串口。";
}
