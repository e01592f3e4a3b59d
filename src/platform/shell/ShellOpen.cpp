#include "ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/CloseRequest.h"

namespace {

TShellOpener& Opener()
{
    static TShellOpener opener;
    return opener;
}

}  // namespace

void ShellOpen(const QString& path)
{
    if (CloseRequested()) return;  // an export that was under way when the program was asked to close
    if (Opener())
        Opener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

TShellOpener SetShellOpener(TShellOpener opener)
{
    TShellOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}
