/*
 * Turns the media names a CUPS queue and its user give into papers with a Qt page size, and reads
 * a destination's offered papers, default paper and default orientation. Each keyword is looked up
 * as a PWG, legacy or PPD name, in that order, and both OfferedPapers and NamedDefaultPaper go
 * through PaperOf. AmongPapers matches a default against the offered list. Options set on the
 * destination come before the queue's own defaults.
 */
#include "CupsPapers.h"

#include <QSizeF>

#include <cstdlib>
#include <cstring>

namespace {

const pwg_media_t* MediaNamed(const char* name)
{
    if (const pwg_media_t* media = pwgMediaForPWG(name)) return media;
    if (const pwg_media_t* media = pwgMediaForLegacy(name)) return media;
    return pwgMediaForPPD(name);
}

// CUPS names a driver's borderless variant of a size after the driver's own name for it: "A4.Fullbleed"
// is "om_a-4-fullbleed_209.9x297.04mm".
bool Borderless(const QString& keyword)
{
    return keyword.contains(QLatin1String("fullbleed"), Qt::CaseInsensitive) ||
           keyword.contains(QLatin1String("borderless"), Qt::CaseInsensitive);
}

}  // namespace

std::optional<TQueuePaper> PaperOf(const char* keyword)
{
    const pwg_media_t* media = keyword ? MediaNamed(keyword) : nullptr;
    if (!media || media->width <= 0 || media->length <= 0) return std::nullopt;
    // PWG sizes are in hundredths of a millimetre, so 21000 by 29700 gives 210 by 297 mm;
    // FuzzyMatch lets Qt take a standard size close to it.
    const QSizeF millimetres(media->width / 100.0, media->length / 100.0);
    const QString name = QString::fromUtf8(keyword);
    return TQueuePaper{name, QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch), Borderless(name)};
}

std::vector<TQueuePaper> OfferedPapers(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    std::vector<TQueuePaper> papers;
    ipp_attribute_t* supported = info ? cupsFindDestSupported(http, dest, info, "media") : nullptr;
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        const char* keyword = ippGetString(supported, i, nullptr);
        // 11 is the length of both prefixes; such keywords give the bounds of the custom range,
        // not a paper.
        if (!keyword || std::strncmp(keyword, "custom_min_", 11) == 0 || std::strncmp(keyword, "custom_max_", 11) == 0) continue;
        if (std::optional<TQueuePaper> paper = PaperOf(keyword)) papers.push_back(std::move(*paper));
    }
    return papers;
}

std::optional<TQueuePaper> NamedDefaultPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    // An option set on the destination itself comes first.
    const char* keyword = cupsGetOption("media", dest->num_options, dest->options);
    if (!keyword && info) {
        ipp_attribute_t* queueDefault = cupsFindDestDefault(http, dest, info, "media");
        keyword = queueDefault ? ippGetString(queueDefault, 0, nullptr) : nullptr;
    }
    return PaperOf(keyword);
}

TQueuePaper AmongPapers(const TQueuePaper& paper, std::vector<TQueuePaper>& papers)
{
    for (const TQueuePaper& offered : papers)
        if (offered.keyword == paper.keyword || offered.size.isEquivalentTo(paper.size)) return offered;
    papers.insert(papers.begin(), paper);
    return paper;
}

QPageLayout::Orientation DefaultOrientation(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    int requested = 0;
    // atoi gives 0 for a value that is no number, which ends up portrait.
    if (const char* own = cupsGetOption("orientation-requested", dest->num_options, dest->options))
        requested = std::atoi(own);
    else if (cupsGetOption("landscape", dest->num_options, dest->options))
        requested = IPP_ORIENT_LANDSCAPE;
    else if (ipp_attribute_t* queueDefault = info ? cupsFindDestDefault(http, dest, info, "orientation-requested") : nullptr)
        requested = ippGetInteger(queueDefault, 0);
    // Reverse landscape counts as landscape; anything else is portrait.
    const bool landscape = requested == IPP_ORIENT_LANDSCAPE || requested == IPP_ORIENT_REVERSE_LANDSCAPE;
    return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}
