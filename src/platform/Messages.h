#pragma once
// The one way every routine below the windows raises a message box. The main window installs a
// handler that shows a QMessageBox; tests install a recorder so nothing blocks.

#include <functional>
#include <string>
#include <vector>

enum class TMsgIcon { None, Information, Warning, Error, Question };
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMsgResult { Ok, Cancel, Yes, No };

struct TMessage {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    TMsgIcon icon = TMsgIcon::None;
    TMsgButtons buttons = TMsgButtons::Ok;
};

using TMessageHandler = std::function<TMsgResult(const TMessage&)>;

// Shows the message through the installed handler. Without a handler the text goes to standard error
// and the answer is the first button's.
TMsgResult ShowMessage(const std::string& text, const std::string& caption, TMsgIcon icon,
                       TMsgButtons buttons = TMsgButtons::Ok);

// Installs a handler and returns the one it replaces.
TMessageHandler SetMessageHandler(TMessageHandler handler);

// Records every message while it lives and answers each with the next queued answer (else the
// first button's); restores the previous handler when it goes.
class TMessageRecorder {
public:
    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    void QueueAnswer(TMsgResult answer) { answers_.push_back(answer); }
    const std::vector<TMessage>& Messages() const { return messages_; }
    void Clear() { messages_.clear(); }

private:
    TMessageHandler previous_;
    std::vector<TMessage> messages_;
    std::vector<TMsgResult> answers_;
};
