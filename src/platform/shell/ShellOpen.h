#pragma once
// Opening a document or a folder with the program the desktop associates with it, as the shell's
// "open" verb does; nothing once the program has been asked to close. Tests put a recorder in its place.

#include <QString>

#include <functional>

void ShellOpen(const QString& path);

// Replaces what ShellOpen does; returns the one replaced. Empty: the desktop's own.
using TShellOpener = std::function<void(const QString& path)>;
TShellOpener SetShellOpener(TShellOpener opener);
