/*
 * Keeps one process-wide handler: ShowMessage passes each message to it or, when none is
 * installed, prints it to standard error and answers as the first button would. TMessageRecorder
 * installs itself on construction and restores the handler it replaced on destruction, so
 * recorders nest when destroyed in reverse order.
 */
#include "Messages.h"

#include <cstdio>

namespace {

TMessageHandler& Handler()
{
    static TMessageHandler handler;
    return handler;
}

TMsgResult FirstButton(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok:
    case TMsgButtons::OkCancel:
        return TMsgResult::Ok;
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoCancel:
        return TMsgResult::Yes;
    }
    // Reached only for a value outside the listed buttons.
    return TMsgResult::Ok;
}

}  // namespace

TMsgResult ShowMessage(const std::string& text, const std::string& caption, TMsgIcon icon, TMsgButtons buttons)
{
    TMessage message{text, caption, icon, buttons};
    if (Handler()) return Handler()(message);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return FirstButton(buttons);
}

TMessageHandler SetMessageHandler(TMessageHandler handler)
{
    TMessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

TMessageRecorder::TMessageRecorder()
{
    previous_ = SetMessageHandler([this](const TMessage& message) {
        messages_.push_back(message);
        // Answers are used first queued, first used; once they run out each message gets its first
        // button's answer.
        if (answers_.empty()) return FirstButton(message.buttons);
        TMsgResult answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    });
}

TMessageRecorder::~TMessageRecorder() { SetMessageHandler(std::move(previous_)); }
