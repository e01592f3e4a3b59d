#pragma once
// Puts back the message handler of before when it goes, whatever was installed meanwhile: a test that
// installs its own handler, or runs code that does (the unattended close sends every message to
// standard error from then on), leaves the next test the recorder it expects.

#include "platform/Messages.h"

class TScopedMessageHandler {
public:
    // Keeps the handler installed now.
    TScopedMessageHandler() : FPrevious(SetMessageHandler({})) { SetMessageHandler(FPrevious); }
    // Installs Handler while this lives.
    explicit TScopedMessageHandler(TMessageHandler handler) : FPrevious(SetMessageHandler(std::move(handler))) {}
    ~TScopedMessageHandler() { SetMessageHandler(std::move(FPrevious)); }
    TScopedMessageHandler(const TScopedMessageHandler&) = delete;
    TScopedMessageHandler& operator=(const TScopedMessageHandler&) = delete;

private:
    TMessageHandler FPrevious;
};
