#pragma once

// Shows the messages of every routine below the windows in a QMessageBox (modal, owned by the
// active window). Installed once at start; tests keep their recorder instead.
void InstallMessageBoxHandler();
