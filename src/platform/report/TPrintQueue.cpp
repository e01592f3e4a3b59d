#include "TPrintQueue.h"

#include <QFile>

#include <cups/cups.h>

bool SubmitToPrintQueue(const QString& queue, const QString& document, const QString& title, const QString& media)
{
    // An instance is a set of the user's own options on the queue; the service knows only the queue.
    const QByteArray destination = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    cups_option_t* options = nullptr;
    const int count = cupsAddOption("media", media.toUtf8().constData(), 0, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, destination.constData(), QFile::encodeName(document).constData(),
                                   title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    return job > 0;
}
