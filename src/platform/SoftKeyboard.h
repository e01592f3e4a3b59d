#pragma once
// The on-screen keyboard of the input method. The window layer installs the hook that shows or hides
// it; below the windows there is none, and then asking for it changes nothing.

#include <functional>

using TSoftKeyboardHook = std::function<void(bool show, void* wnd)>;

// Installs Hook and returns the one it replaces.
TSoftKeyboardHook SetSoftKeyboardHook(TSoftKeyboardHook hook);

// Shows (Show) or hides the soft keyboard for the edit window Wnd.
void SetSoftKeyboard(bool show, void* wnd);
