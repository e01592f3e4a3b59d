/*
 * Keeps one replaceable hook in a function-local static and forwards each soft keyboard request to
 * it only while one is set.
 */
#include "SoftKeyboard.h"

#include <utility>

namespace {

TSoftKeyboardHook& Hook()
{
    static TSoftKeyboardHook hook;
    return hook;
}

}  // namespace

TSoftKeyboardHook SetSoftKeyboardHook(TSoftKeyboardHook hook)
{
    TSoftKeyboardHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void SetSoftKeyboard(bool show, void* wnd)
{
    if (Hook()) Hook()(show, wnd);
}
