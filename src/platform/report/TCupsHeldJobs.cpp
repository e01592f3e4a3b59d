#include "TCupsHeldJobs.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "TCupsRequest.h"

namespace {

// A service that wakes within this time has a job given up on cancelled at once; one left longer goes
// at a later lookup of the printer.
constexpr std::chrono::minutes kDropWithin{10};
// Between two looks for a job given up on: while the service cannot be reached, and once it answers,
// as it may take the request that makes the job only after the look.
constexpr std::chrono::seconds kLookAgain{1};
constexpr int kLooksOnceAnswered = 5;
// No hand-over holds a job this long.
constexpr int kLeftHeldSeconds = 60;

const QString kMarkStart = QStringLiteral(" #TAV-");

// A job of the user's as the service lists it. Its age goes by the service's own clock.
struct TQueuedJob {
    int id = 0;
    int state = 0;
    QString name;
    QString user;
    int createdAt = 0;
    int now = 0;
};

// The user's unfinished jobs on the queue of Uri (on every queue: the service's own URI); nothing at
// all when the service did not answer.
std::optional<std::vector<TQueuedJob>> UsersJobs(http_t* http, const char* uri)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    static const char* const wanted[] = {"job-id", "job-state", "job-name", "job-originating-user-name", "time-at-creation",
                                         "job-printer-up-time"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", std::size(wanted), nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (!AnswerTo(http, response).answered) return std::nullopt;
    // A refusal (a queue gone, say) lists no job. Each job is a group of attributes; groups are parted by an attribute without a name.
    std::vector<TQueuedJob> jobs;
    std::optional<TQueuedJob> job;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (!name || ippGetGroupTag(attribute) != IPP_TAG_JOB) {
            if (job) jobs.push_back(*job);
            job.reset();
            continue;
        }
        if (!job) job = TQueuedJob{};
        if (std::strcmp(name, "job-id") == 0) job->id = ippGetInteger(attribute, 0);
        if (std::strcmp(name, "job-state") == 0) job->state = ippGetInteger(attribute, 0);
        if (std::strcmp(name, "job-name") == 0) job->name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        if (std::strcmp(name, "job-originating-user-name") == 0) job->user = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        if (std::strcmp(name, "time-at-creation") == 0) job->createdAt = ippGetInteger(attribute, 0);
        if (std::strcmp(name, "job-printer-up-time") == 0) job->now = ippGetInteger(attribute, 0);
    }
    if (job) jobs.push_back(*job);
    ippDelete(response);
    return jobs;
}

bool Cancel(http_t* http, int job)
{
    ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, JobUri(job).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/jobs/");
    const bool cancelled = AnswerTo(http, response).Succeeded();
    ippDelete(response);
    return cancelled;
}

// Looks for the job named Name on Queue until the service has answered a few times, and cancels it
// once found.
void DropOnceAnswered(const QByteArray& queue, const QString& name)
{
    const TCupsClock::time_point deadline = TCupsClock::now() + kDropWithin;
    for (int answered = 0; answered < kLooksOnceAnswered && TCupsClock::now() < deadline;) {
        const TConnection connection(TPatience{nullptr, deadline});
        const std::optional<std::vector<TQueuedJob>> jobs =
            connection.get() ? UsersJobs(connection.get(), QueueUri(queue.constData()).constData()) : std::nullopt;
        if (jobs) {
            ++answered;
            bool dropped = false;
            for (const TQueuedJob& job : *jobs)
                if (job.name == name) dropped = Cancel(connection.get(), job.id);
            if (dropped) return;
        }
        std::this_thread::sleep_for(kLookAgain);
    }
}

}  // namespace

QString MarkedJobName(const QString& title)
{
    const quint64 mark = QRandomGenerator::system()->generate64() & 0xffffffffffffULL;
    return title + kMarkStart + QStringLiteral("%1").arg(mark, 12, 16, QLatin1Char('0'));
}

bool IsMarkedJobName(const QString& name)
{
    static const QRegularExpression marked(QRegularExpression::escape(kMarkStart) + QStringLiteral("[0-9a-f]{12}$"));
    return marked.match(name).hasMatch();
}

void DropGivenUpJob(const QByteArray& queue, const QString& name)
{
    // The thread asks the service this one asks, which libcups keeps for each thread.
    std::thread([server = QByteArray(cupsServer()), port = ippPort(), queue, name] {
        cupsSetServer(server.constData());
        ippSetPort(port);
        DropOnceAnswered(queue, name);
    }).detach();
}

void CancelJobsLeftHeld(http_t* http)
{
    const std::optional<std::vector<TQueuedJob>> jobs = UsersJobs(http, "ipp://localhost/");
    if (!jobs) return;
    const QString user = QString::fromUtf8(cupsUser());
    for (const TQueuedJob& job : *jobs)
        if (job.state == IPP_JSTATE_HELD && job.user == user && IsMarkedJobName(job.name) && job.now - job.createdAt > kLeftHeldSeconds)
            Cancel(http, job.id);
}
