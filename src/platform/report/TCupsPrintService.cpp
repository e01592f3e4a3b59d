#include "TCupsPrintService.h"

#include <QFile>
#include <QSizeF>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "TCupsHeldJobs.h"
#include "TCupsRequest.h"

namespace {

// A request nobody waits for any more still ends by this bound, past its point of no return too.
constexpr std::chrono::minutes kLongestRequest{10};

// A paper by the name a queue or a user gives it: a PWG media name, or a legacy or PPD one.
const pwg_media_t* MediaNamed(const char* name)
{
    if (const pwg_media_t* media = pwgMediaForPWG(name)) return media;
    if (const pwg_media_t* media = pwgMediaForLegacy(name)) return media;
    return pwgMediaForPPD(name);
}

std::optional<TQueuePaper> PaperOf(const char* keyword)
{
    const pwg_media_t* media = keyword ? MediaNamed(keyword) : nullptr;
    if (!media || media->width <= 0 || media->length <= 0) return std::nullopt;
    const QSizeF millimetres(media->width / 100.0, media->length / 100.0);
    return TQueuePaper{QString::fromUtf8(keyword), QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch)};
}

// The papers the queue offers: every named size (not the bounds of its custom sizes).
std::vector<TQueuePaper> OfferedPapers(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    std::vector<TQueuePaper> papers;
    ipp_attribute_t* supported = info ? cupsFindDestSupported(http, dest, info, "media") : nullptr;
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        const char* keyword = ippGetString(supported, i, nullptr);
        if (!keyword || std::strncmp(keyword, "custom_min_", 11) == 0 || std::strncmp(keyword, "custom_max_", 11) == 0) continue;
        if (std::optional<TQueuePaper> paper = PaperOf(keyword)) papers.push_back(std::move(*paper));
    }
    return papers;
}

// The paper a job that asks for none gets: the user's own default for the queue, else the queue's.
std::optional<TQueuePaper> DefaultPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const std::vector<TQueuePaper>& offered)
{
    const char* keyword = cupsGetOption("media", dest->num_options, dest->options);
    if (!keyword && info) {
        ipp_attribute_t* queueDefault = cupsFindDestDefault(http, dest, info, "media");
        keyword = queueDefault ? ippGetString(queueDefault, 0, nullptr) : nullptr;
    }
    const std::optional<TQueuePaper> named = PaperOf(keyword);
    if (!named) return std::nullopt;
    // Named as the queue names it, where it offers that size.
    for (const TQueuePaper& paper : offered)
        if (paper.keyword == named->keyword || paper.size.isEquivalentTo(named->size)) return paper;
    return named;
}

QPageLayout::Orientation DefaultOrientation(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    int requested = 0;
    if (const char* own = cupsGetOption("orientation-requested", dest->num_options, dest->options))
        requested = std::atoi(own);
    else if (cupsGetOption("landscape", dest->num_options, dest->options))
        requested = IPP_ORIENT_LANDSCAPE;
    else if (ipp_attribute_t* queueDefault = info ? cupsFindDestDefault(http, dest, info, "orientation-requested") : nullptr)
        requested = ippGetInteger(queueDefault, 0);
    const bool landscape = requested == IPP_ORIENT_LANDSCAPE || requested == IPP_ORIENT_REVERSE_LANDSCAPE;
    return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A job the service made: its number, or 0 with the service's answer.
struct TCreated {
    int job = 0;
    TAnswer answer;
};

// A job of the queue named Name on Media (empty: the queue's own), held until released. Asked of the
// service itself, which knows whether the queue is there.
TCreated CreateHeldJob(http_t* http, const char* queue, const QString& name, const QString& media)
{
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.toUtf8().constData());
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
    if (!media.isEmpty()) ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.toUtf8().constData());
    ipp_t* response = cupsDoRequest(http, request, "/printers/");
    TCreated created{0, AnswerTo(http, response)};
    ipp_attribute_t* id = response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    if (created.answer.Succeeded() && id) created.job = ippGetInteger(id, 0);
    ippDelete(response);
    return created;
}

// The document into the job; why it did not get there whole, or empty.
QString SendDocument(http_t* http, const char* queue, int job, const QString& document)
{
    QFile file(document);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("报告的临时文件无法读取");
    if (cupsStartDocument(http, queue, job, "report", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) return Reason(AnswerTo(http, nullptr));
    bool written = true;
    char chunk[65536];
    for (qint64 got = file.read(chunk, sizeof chunk); written && got > 0; got = file.read(chunk, sizeof chunk))
        written = cupsWriteRequestData(http, chunk, static_cast<size_t>(got)) == HTTP_STATUS_CONTINUE;
    // The request is ended either way; a document cut short is never released.
    ipp_t* response = cupsGetResponse(http, QByteArray("/printers/" + QByteArray(queue)).constData());
    const TAnswer answer = AnswerTo(http, response);
    ippDelete(response);
    if (!answer.Succeeded()) return Reason(answer);
    if (!written) return Reason(TAnswer{});
    return file.atEnd() ? QString() : QStringLiteral("报告的临时文件无法读取");
}

TAnswer ReleaseJob(http_t* http, int job)
{
    ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, JobUri(job).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/jobs/");
    const TAnswer answer = AnswerTo(http, response);
    ippDelete(response);
    return answer;
}

// The default printer Dest, its queue's papers and defaults.
TPrinterLookup PrinterOf(http_t* http, cups_dest_t* dest)
{
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (!info) return {std::nullopt, Reason(AnswerTo(http, nullptr)), {}};
    TDefaultPrinter printer;
    printer.name = QString::fromUtf8(dest->name);
    if (dest->instance) printer.name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
    printer.papers = OfferedPapers(http, dest, info);
    printer.paper = DefaultPaper(http, dest, info, printer.papers);
    printer.orientation = DefaultOrientation(http, dest, info);
    cupsFreeDestInfo(info);
    return {std::move(printer), {}, {}};
}

// No default destination: no printer is installed, or printers are and none of them is the default
// (none is, or the one the user's PRINTER or lpoptions names is not there), or the service went away.
TPrinterLookup NoDefaultPrinter(http_t* http)
{
    QString why = QString::fromUtf8(cupsLastErrorString());
    if (why.endsWith(QLatin1Char('.')) || why.endsWith(QChar(0x3002))) why.chop(1);  // a reason, said within a sentence
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) return {std::nullopt, Reason(TAnswer{true, cupsLastError(), why}), {}};
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
    ipp_t* response = cupsDoRequest(http, request, "/");
    const TAnswer answer = AnswerTo(http, response);
    const bool installed = response && ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
    ippDelete(response);
    if (!answer.answered) return {std::nullopt, Reason(answer), {}};
    return {std::nullopt, {}, installed ? why : QString()};
}

}  // namespace

TPrinterLookup TCupsPrintService::DefaultPrinter(TServiceCall& call)
{
    const TConnection connection(TPatience{&call, TCupsClock::now() + kLongestRequest});
    http_t* http = connection.get();
    if (!http) return {};  // no print service: no printer
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    TPrinterLookup lookup = dest ? PrinterOf(http, dest) : NoDefaultPrinter(http);
    cupsFreeDests(dest ? 1 : 0, dest);
    if (!call.Abandoned()) CancelJobsLeftHeld(http);
    return lookup;
}

THandOver TCupsPrintService::Submit(const TPrintJob& job, TServiceCall& call)
{
    // An instance is a set of the user's own options on the queue; the service knows only the queue.
    const QByteArray queue = job.queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const TConnection connection(TPatience{&call, TCupsClock::now() + kLongestRequest});
    http_t* http = connection.get();
    if (!http) return {false, QStringLiteral("无法连接打印服务")};
    const QString name = MarkedJobName(job.title);

    Announce(TStep::CreateJob, call);
    const TCreated created = CreateHeldJob(http, queue.constData(), name, job.media);
    if (!created.answer.answered) DropGivenUpJob(queue, name);  // the service may make it yet
    if (created.job <= 0) return {false, Reason(created.answer)};
    if (call.Abandoned()) {
        DropGivenUpJob(queue, name);
        return {false, {}};
    }

    Announce(TStep::SendDocument, call);
    if (const QString why = SendDocument(http, queue.constData(), created.job, job.document); !why.isEmpty()) {
        DropGivenUpJob(queue, name);
        return {false, why};
    }
    Announce(TStep::ReleaseJob, call);
    if (!call.PassPointOfNoReturn()) {
        DropGivenUpJob(queue, name);
        return {false, {}};
    }
    if (const TAnswer released = ReleaseJob(http, created.job); !released.Succeeded()) {
        DropGivenUpJob(queue, name);
        return {false, Reason(released)};
    }
    return {true, {}};
}
