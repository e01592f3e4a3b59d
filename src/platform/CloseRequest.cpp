#include "CloseRequest.h"

#include <atomic>

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> gCloseRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void NoteCloseRequest() noexcept { gCloseRequested.store(true); }

bool CloseRequested() noexcept { return gCloseRequested.load(); }

void ForgetCloseRequest() noexcept { gCloseRequested.store(false); }
