#include "CloseRequest.h"

#include <atomic>

namespace {

// Set by the thread that takes the signals, read by any.
std::atomic<bool> gCloseRequested{false};

}  // namespace

void NoteCloseRequest() noexcept { gCloseRequested.store(true); }

bool CloseRequested() noexcept { return gCloseRequested.load(); }

void ForgetCloseRequest() noexcept { gCloseRequested.store(false); }
