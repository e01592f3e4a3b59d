#pragma once
// A click into a text edit shows or hides the input method's on-screen keyboard as the main window's
// keyboard button says (gSoftKeyboard), for the window the edit belongs to.

#include <initializer_list>
#include <span>

class QWidget;

// Watches the edits for as long as Window lives.
void FollowSoftKeyboard(std::span<QWidget* const> edits, QWidget* window);
void FollowSoftKeyboard(std::initializer_list<QWidget*> edits, QWidget* window);
