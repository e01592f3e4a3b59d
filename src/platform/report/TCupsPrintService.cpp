#include "TCupsPrintService.h"

#include <QFile>

#include <cups/cups.h>

#include <chrono>

#include "CupsDriverPaper.h"
#include "CupsPapers.h"

namespace {

using TClock = std::chrono::steady_clock;

// A request nobody waits for any more still ends by this bound, past its point of no return too.
constexpr std::chrono::minutes kLongestRequest{10};
// Cancelling a job given up on: a service that wakes up within this time drops the held job at once.
constexpr std::chrono::seconds kCancelAfterwards{30};
constexpr int kConnectMs = 5000;

// When a connection stops waiting for the service: once its call is abandoned (none: never), and in
// any case at its deadline. Asked by libcups every tenth of a second the service stays silent.
struct TPatience {
    const TServiceCall* call;
    TClock::time_point deadline;
};

int KeepWaiting(http_t*, void* data)
{
    const auto* patience = static_cast<const TPatience*>(data);
    if (patience->call && patience->call->Abandoned()) return 0;
    return TClock::now() < patience->deadline ? 1 : 0;
}

// A connection of its own to the service, for one thread.
class TConnection {
public:
    explicit TConnection(TPatience patience) : patience_(patience)
    {
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
        if (http_) httpSetTimeout(http_, 0.1, KeepWaiting, &patience_);
    }
    ~TConnection()
    {
        if (http_) httpClose(http_);
    }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
    http_t* get() const { return http_; }

private:
    TPatience patience_;
    http_t* http_ = nullptr;
};

bool Succeeded() { return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// Why the service refused the last request, in the operator's words.
QString Refusal()
{
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QStringLiteral("打印机不接受打印任务");
    case IPP_STATUS_ERROR_NOT_FOUND: return QStringLiteral("打印机已不存在");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED: return QStringLiteral("没有使用该打印机的权限");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return QStringLiteral("打印机不能打印PDF文档");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return QStringLiteral("无法连接打印服务");
    default: return QStringLiteral("打印服务出错（%1）").arg(QString::fromUtf8(cupsLastErrorString()));
    }
}

QByteArray QueueUri(const char* queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue);
    return uri;
}

// A job of the queue on Media (empty: the queue's own), held until released; its number, or 0 when
// the service does not take it. Asked of the service itself, which knows whether the queue is there.
int CreateHeldJob(http_t* http, const char* queue, const QString& title, const QString& media)
{
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
    if (!media.isEmpty()) ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.toUtf8().constData());
    ipp_t* response = cupsDoRequest(http, request, "/printers/");
    ipp_attribute_t* id = response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = Succeeded() && id ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return job;
}

bool SendDocument(http_t* http, const char* queue, int job, const QString& document)
{
    QFile file(document);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (cupsStartDocument(http, queue, job, "report", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) return false;
    bool written = true;
    char chunk[65536];
    for (qint64 got = file.read(chunk, sizeof chunk); written && got > 0; got = file.read(chunk, sizeof chunk))
        written = cupsWriteRequestData(http, chunk, static_cast<size_t>(got)) == HTTP_STATUS_CONTINUE;
    // The request is ended either way; a document cut short is never released.
    const bool finished = cupsFinishDocument(http, queue) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    return written && finished && file.atEnd();
}

bool ReleaseJob(http_t* http, int job)
{
    ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(http, request, "/jobs/"));
    return Succeeded();
}

// A held job that will not be released goes, if the service answers in time; if not, it stays held
// and never prints.
void CancelHeldJob(const char* queue, int job)
{
    const TConnection connection(TPatience{nullptr, TClock::now() + kCancelAfterwards});
    if (connection.get()) cupsCancelJob2(connection.get(), queue, job, 0);
}

}  // namespace

TPrinterLookup TCupsPrintService::DefaultPrinter(TServiceCall& call)
{
    const TConnection connection(TPatience{&call, TClock::now() + kLongestRequest});
    http_t* http = connection.get();
    if (!http) return {};  // no print service: no printer
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (!dest) {
        // No default destination: no printer is installed, or none is the default.
        if (!call.Abandoned() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return {};
        return {std::nullopt, Refusal()};
    }
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    TPrinterLookup lookup;
    if (call.Abandoned()) {
        lookup.failure = Refusal();
    } else {
        TDefaultPrinter printer;
        printer.name = QString::fromUtf8(dest->name);
        if (dest->instance) printer.name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
        printer.papers = OfferedPapers(http, dest, info);
        std::optional<TQueuePaper> paper = NamedDefaultPaper(http, dest, info);
        if (!paper) {
            Announce(TStep::ReadDriver, call);
            paper = DriverDefaultPaper(http, dest->name);
        }
        if (paper) printer.paper = AmongPapers(*paper, printer.papers);
        printer.orientation = DefaultOrientation(http, dest, info);
        lookup.printer = std::move(printer);
    }
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return lookup;
}

THandOver TCupsPrintService::Submit(const TPrintJob& job, TServiceCall& call)
{
    // An instance is a set of the user's own options on the queue; the service knows only the queue.
    const QByteArray queue = job.queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const TConnection connection(TPatience{&call, TClock::now() + kLongestRequest});
    http_t* http = connection.get();
    if (!http) return {false, QStringLiteral("无法连接打印服务")};

    Announce(TStep::CreateJob, call);
    const int id = CreateHeldJob(http, queue.constData(), job.title, job.media);
    if (id <= 0) return {false, Refusal()};
    if (call.Abandoned()) {
        CancelHeldJob(queue.constData(), id);
        return {false, {}};
    }

    Announce(TStep::SendDocument, call);
    if (!SendDocument(http, queue.constData(), id, job.document)) {
        const QString why = Refusal();
        CancelHeldJob(queue.constData(), id);
        return {false, why};
    }
    Announce(TStep::ReleaseJob, call);
    if (!call.PassPointOfNoReturn()) {
        CancelHeldJob(queue.constData(), id);
        return {false, Refusal()};
    }
    if (!ReleaseJob(http, id)) {
        const QString why = Refusal();
        CancelHeldJob(queue.constData(), id);
        return {false, why};
    }
    return {true, {}};
}
