#include "TCupsPrintService.h"

#include <QFile>

#include <chrono>
#include <functional>

#include "CupsDriverPaper.h"
#include "CupsPapers.h"
#include "TCupsHeldJobs.h"
#include "TCupsRequest.h"

namespace {

// A request nobody waits for any more still ends by this bound, past its point of no return too.
constexpr std::chrono::minutes kLongestRequest{10};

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

// The default printer Dest, its queue's papers and defaults. Where the service names no default
// paper, the driver's own is read (ReadingDriver is told first).
TPrinterLookup PrinterOf(http_t* http, cups_dest_t* dest, const std::function<void()>& readingDriver)
{
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (!info) return {std::nullopt, Reason(AnswerTo(http, nullptr)), {}};
    TDefaultPrinter printer;
    printer.name = QString::fromUtf8(dest->name);
    if (dest->instance) printer.name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
    printer.papers = OfferedPapers(http, dest, info);
    std::optional<TQueuePaper> paper = NamedDefaultPaper(http, dest, info);
    if (!paper) {
        readingDriver();
        paper = DriverDefaultPaper(http, dest->name);
    }
    if (paper) printer.paper = AmongPapers(*paper, printer.papers);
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
    TPrinterLookup lookup = dest ? PrinterOf(http, dest, [&] { Announce(TStep::ReadDriver, call); }) : NoDefaultPrinter(http);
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
