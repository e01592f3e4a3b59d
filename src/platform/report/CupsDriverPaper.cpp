#include "CupsDriverPaper.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <cups/ppd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>

#include "CupsPapers.h"

namespace {

// The PPD interface is the only one of libcups that reads a driver's own defaults; it is marked
// deprecated for the IPP attributes, which do not name a custom default.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

// The size of the driver's default paper in points, from the PPD in File.
std::optional<QSizeF> DefaultSizeIn(cups_file_t* file)
{
    ppd_file_t* ppd = ppdOpen2(file);
    if (!ppd) return std::nullopt;
    std::optional<QSizeF> points;
    const ppd_option_t* pageSize = ppdFindOption(ppd, "PageSize");
    // A custom default ("Custom.55x220mm") is sized by its name.
    if (const ppd_size_t* size = pageSize ? ppdPageSize(ppd, pageSize->defchoice) : nullptr)
        points = QSizeF(size->width, size->length);
    ppdClose(ppd);
    return points;
}

#pragma GCC diagnostic pop

}  // namespace

std::optional<TQueuePaper> DriverDefaultPaper(http_t* http, const char* queue)
{
    const QByteArray resource = "/printers/" + QUrl::toPercentEncoding(QString::fromUtf8(queue)) + ".ppd";
    const int fd = memfd_create("ppd", MFD_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // A queue without a driver has no PPD.
    if (cupsGetFd(http, resource.constData(), fd) != HTTP_STATUS_OK || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return std::nullopt;
    }
    cups_file_t* file = cupsFileOpenFd(fd, "r");
    if (!file) {
        close(fd);
        return std::nullopt;
    }
    const std::optional<QSizeF> points = DefaultSizeIn(file);
    cupsFileClose(file);
    if (!points || points->isEmpty()) return std::nullopt;
    // In hundredths of a millimetre, as CUPS sizes media.
    const pwg_media_t* media = pwgMediaForSize(static_cast<int>(std::lround(points->width() * 2540.0 / 72)),
                                               static_cast<int>(std::lround(points->height() * 2540.0 / 72)));
    return media ? PaperOf(media->pwg) : std::nullopt;
}
