#include "ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

TShellOpener& Opener()
{
    static TShellOpener opener;
    return opener;
}

}  // namespace

void ShellOpen(const QString& path)
{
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
