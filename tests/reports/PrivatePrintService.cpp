/*
 * Runs a private CUPS service for tests and drives it. Start writes the service's configuration
 * into a temporary folder, picks a free loopback port, and launches cupsd in the foreground. It
 * waits until cupsd answers, then points this process's print client, CUPS_SERVER and HOME at that
 * service. Queue and job commands run the CUPS command-line tools with "-h" naming this server,
 * while Jobs asks over IPP directly. Start must succeed before any other call, because Run refuses
 * while server_ is empty; the destructor stops cupsd, unsets CUPS_SERVER and puts HOME back.
 */
#include "PrivatePrintService.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// A driver for a printer that takes PDF as it comes: the job passes through a copying filter into the
// queue's file. The papers are those of an office printer and of a 55 mm roll, and any custom size up
// to 8.5 inches wide.
const char* const kPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TAVTEST.PPD"
*Manufacturer: "TAV"
*Product: "(Test Queue)"
*ModelName: "TAV Test Queue"
*ShortNickName: "TAV Test Queue"
*NickName: "TAV Test Queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Roll55/Roll 55 x 220 mm: "<</PageSize[156 624]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Roll55/Roll 55 x 220 mm: "<</PageSize[156 624]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea Letter/US Letter: "12 12 600 780"
*ImageableArea Roll55/Roll 55 x 220 mm: "0 0 156 624"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension Roll55/Roll 55 x 220 mm: "156 624"
*VariablePaperSize: True
*HWMargins: 0 0 0 0
*MaxMediaWidth: "612"
*MaxMediaHeight: "3000"
*NonUIOrderDependency: 10 AnySetup *CustomPageSize
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 72 612
*ParamCustomPageSize Height: 2 points 72 3000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
)ppd";

QString FindTool(const QString& name)
{
    // PATH is searched first, then the sbin folders, where cupsd and lpadmin may sit outside a
    // non-root PATH. An empty result means neither search found the tool, which Missing reports.
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

// Missing checks each of these, and Run and Start locate them through FindTool.
const QStringList kTools = {QStringLiteral("cupsd"),      QStringLiteral("lpadmin"),    QStringLiteral("lpstat"),
                            QStringLiteral("lpoptions"),  QStringLiteral("lp"),         QStringLiteral("cupsreject"),
                            QStringLiteral("cupsdisable")};

// A port of the loopback that nobody listens on now.
int FreePort()
{
    // Binding to port 0 lets the kernel choose an unused port, and getsockname reads which one it
    // chose. Any failure returns 0, which Start reports as no free port.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// A successful connect means something is listening on that loopback port; Start polls this until
// cupsd is ready.
bool Answers(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answered;
}

// Returns true only when the file opened and every byte was written; an existing file is truncated
// first.
bool Write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

}  // namespace

// Returns an empty string when every tool and the driver with margins are present, otherwise a
// message naming each missing item.
std::string TPrivatePrintService::Missing()
{
    QStringList missing;
    for (const QString& tool : kTools)
        if (FindTool(tool).isEmpty()) missing << tool;
    if (!QFile::exists(kDriverWithMargins)) missing << kDriverWithMargins;
    if (missing.isEmpty()) return {};
    return "not installed: " + missing.join(QStringLiteral(", ")).toStdString() +
           " (the Debian packages cups and cups-filters, which scripts/install-deps installs)";
}

TPrivatePrintService::~TPrivatePrintService()
{
    // Stops cupsd with SIGTERM, and after 10 seconds with SIGKILL if it has not ended.
    if (cupsd_.state() != QProcess::NotRunning) {
        Thaw();  // a stopped service would not hear the request to end
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(10000);
        }
    }
    // server_ is set once Start has chosen a port, so only then may the client have been pointed
    // here; cupsSetServer(nullptr) returns libcups to its default server.
    if (!server_.isEmpty()) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    // ownHome_ is set only after Start replaced HOME. The earlier value comes back, or HOME is
    // unset if there was none.
    if (ownHome_) {
        if (home_) qputenv("HOME", *home_);
        else qunsetenv("HOME");
    }
}

std::string TPrivatePrintService::Start()
{
    // Every file and folder the service uses lies under folder_, so a bad temporary folder ends
    // Start at once.
    if (!folder_.isValid()) return "no temporary folder: " + folder_.errorString().toStdString();
    const QDir root(folder_.path());
    // The service's filters run as the user "lp" when the test is root: they must reach the spool.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // These subfolders match the paths in the two configuration files below. "printed" receives
    // the queues' output, and "home" becomes HOME.
    for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "printed", "home"})
        if (!root.mkpath(QString::fromLatin1(sub))) return std::string("cannot make the folder ") + sub;
    const int port = FreePort();
    if (port == 0) return "no free port on the loopback";
    server_ = QStringLiteral("127.0.0.1:%1").arg(port);

    QByteArray files = QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                      "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                      "PageLog %1/log/page_log\nPrintcap %1/state/printcap\nFileDevice Yes\n")
                           .arg(root.path())
                           .toUtf8();
    // cupsd runs no filter as root: as root it takes the printing system's own user for them.
    if (geteuid() == 0) files += "User lp\nGroup lp\nSystemGroup root\n";
    // The service listens only on the chosen loopback port, with browsing and the web interface
    // off. Access is allowed to all, and the default policy sets no authentication, so lpadmin
    // needs no password. "ErrorPolicy abort-job" aborts a failing job instead of stopping its
    // queue.
    const QByteArray daemon = QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                             "ErrorPolicy abort-job\n<Location />\n  Order allow,deny\n  Allow all\n"
                                             "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                             "  </Limit>\n</Policy>\n")
                                  .arg(server_)
                                  .toUtf8();
    // queue.ppd is written here too, because AddQueue uses it as the default driver and HoldJob
    // prints it.
    if (!Write(root.filePath(QStringLiteral("conf/cups-files.conf")), files) ||
        !Write(root.filePath(QStringLiteral("conf/cupsd.conf")), daemon) || !Write(root.filePath(QStringLiteral("queue.ppd")), kPpd))
        return "cannot write the service's configuration";

    // cupsd's own output goes to log/cupsd.out. "-f" keeps cupsd in the foreground so QProcess
    // owns it, and "-c" and "-s" name the two configuration files.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.setStandardOutputFile(root.filePath(QStringLiteral("log/cupsd.out")));
    cupsd_.start(FindTool(QStringLiteral("cupsd")),
                 {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("conf/cupsd.conf")),
                  QStringLiteral("-s"), root.filePath(QStringLiteral("conf/cups-files.conf"))});
    if (!cupsd_.waitForStarted(10000)) return "cupsd did not start: " + cupsd_.errorString().toStdString();
    bool answering = false;
    // Polls every 50 ms, up to 200 times (about 10 seconds), and stops early if cupsd exits. On
    // failure the message carries the tail of the error log.
    for (int attempt = 0; attempt < 200 && !answering && cupsd_.state() == QProcess::Running; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        answering = Answers(port);
    }
    if (!answering) return "cupsd does not answer on " + server_.toStdString() + ":\n" + ErrorLog().toStdString();

    // This process's print client (Qt's and the program's) asks this service from now on, whatever
    // server an earlier service in this process left it with.
    qputenv("CUPS_SERVER", server_.toUtf8());
    // With LPDEST and PRINTER unset, the default destination comes from this service and not from
    // the environment.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // The user's own options (lpoptions) are those of the service's home, never a real user's.
    if (qEnvironmentVariableIsSet("HOME")) home_ = qgetenv("HOME");
    ownHome_ = true;
    qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
    // Sets the server for libcups calls within this process, alongside the environment variable.
    cupsSetServer(server_.toUtf8().constData());
    return {};
}

std::string TPrivatePrintService::AddQueue(const QString& queue, const QString& paper, const QString& driver)
{
    const QString device = QStringLiteral("file://") + PrintedFile(queue);
    const QString ppd = driver.isEmpty() ? QDir(folder_.path()).filePath(QStringLiteral("queue.ppd")) : driver;
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), device,
                                           QStringLiteral("-P"), ppd, QStringLiteral("-o"), QStringLiteral("PageSize=") + paper});
}

std::string TPrivatePrintService::AddQueueWithoutDriver(const QString& queue)
{
    // "-m raw" gives the queue no driver, so its jobs pass to the file unfiltered.
    const QString device = QStringLiteral("file://") + PrintedFile(queue);
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), device,
                                           QStringLiteral("-m"), QStringLiteral("raw")});
}

std::string TPrivatePrintService::SetDefaultPaper(const QString& queue, const QString& paper)
{
    // lpadmin's "-o" stores a default on the server for every user of the queue.
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-o"), QStringLiteral("PageSize=") + paper});
}

std::string TPrivatePrintService::SetDefault(const QString& queue, const QString& option)
{
    // option is passed as given, in the "name=value" form that "-o" takes.
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-o"), option});
}

std::string TPrivatePrintService::SetUserOption(const QString& queue, const QString& option)
{
    // lpoptions keeps the user's own options in a file under HOME, which Start pointed at the
    // service's home folder.
    return Run(QStringLiteral("lpoptions"), {QStringLiteral("-p"), queue, QStringLiteral("-o"), option});
}

std::string TPrivatePrintService::RemoveQueue(const QString& queue) const
{
    // Const, unlike the other queue commands, so it can be used on a const service.
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
}

std::string TPrivatePrintService::MakeDefault(const QString& queue)
{
    return Run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue});
}

// Runs a tool whose only argument is the queue name, such as cupsreject or cupsdisable, against
// this service.
std::string TPrivatePrintService::Command(const QString& program, const QString& queue) { return Run(program, {queue}); }

std::string TPrivatePrintService::HoldJob(const QString& queue, const QString& name, const QString& user, int* id)
{
    // Raw, so that the queue takes any file; the driver's own file will do.
    QStringList arguments = {QStringLiteral("-d"), queue, QStringLiteral("-t"), name, QStringLiteral("-H"), QStringLiteral("indefinite"),
                             QStringLiteral("-o"), QStringLiteral("raw")};
    // "-U" submits the job in the name of another user; without it the job belongs to the current
    // user.
    if (!user.isEmpty()) arguments << QStringLiteral("-U") << user;
    // The file printed is the built-in driver itself, held indefinitely so the job stays in the
    // queue.
    arguments << QDir(folder_.path()).filePath(QStringLiteral("queue.ppd"));
    QString said;
    // lp's standard output is kept so the job number can be read from it.
    if (std::string failed = Run(QStringLiteral("lp"), arguments, &said); !failed.empty()) return failed;
    // "request id is Office-3 (1 file(s))"
    const qsizetype dash = said.indexOf(QLatin1Char('-'), said.indexOf(queue));
    *id = dash < 0 ? 0 : said.mid(dash + 1).section(QLatin1Char(' '), 0, 0).toInt();
    return *id > 0 ? std::string() : "lp said no job number: " + said.toStdString();
}

void TPrivatePrintService::Kill() const
{
    // Sends the signal to cupsd's process id directly. processId() is 0 when no process runs, so
    // nothing is sent then.
    if (cupsd_.processId() > 0) ::kill(static_cast<pid_t>(cupsd_.processId()), SIGKILL);
}

void TPrivatePrintService::Freeze() const
{
    // A stopped cupsd keeps its socket, but requests to it wait until Thaw.
    if (cupsd_.processId() > 0) ::kill(static_cast<pid_t>(cupsd_.processId()), SIGSTOP);
}

void TPrivatePrintService::Thaw() const
{
    if (cupsd_.processId() > 0) ::kill(static_cast<pid_t>(cupsd_.processId()), SIGCONT);
}

std::vector<TPrivatePrintService::TJob> TPrivatePrintService::Jobs(const QString& queue) const
{
    std::vector<TJob> jobs;
    const QStringList hostAndPort = server_.split(QLatin1Char(':'));
    if (hostAndPort.size() != 2) return jobs;
    // server_ is split back into host and port. The connection is blocking, over IPv4, with a
    // 10-second timeout, and any failure yields an empty list.
    http_t* http = httpConnect2(hostAndPort[0].toUtf8().constData(), hostAndPort[1].toInt(), nullptr, AF_INET,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
    if (!http) return jobs;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    const QByteArray uri = QStringLiteral("ipp://%1/printers/%2").arg(server_, queue).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    // As the jobs' owner, who sees their names.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // "all" includes completed and cancelled jobs as well as waiting ones.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    static const char* const wanted[] = {"job-id", "job-state", "job-name", "media"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    // A group of attributes a job, in any order; groups are parted by an attribute without a name.
    std::optional<TJob> job;
    for (ipp_attribute_t* attribute = response ? ippFirstAttribute(response) : nullptr; attribute;
         attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (!name || ippGetGroupTag(attribute) != IPP_TAG_JOB) {
            // A nameless separator or an attribute from another group closes the job being built.
            if (job) jobs.push_back(*job);
            job.reset();
            continue;
        }
        // A job's fields not sent in the response keep the values of a default TJob.
        if (!job) job = TJob{};
        if (std::strcmp(name, "job-id") == 0) job->id = ippGetInteger(attribute, 0);
        if (std::strcmp(name, "job-state") == 0) job->state = ippGetInteger(attribute, 0);
        if (std::strcmp(name, "job-name") == 0) job->name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        if (std::strcmp(name, "media") == 0) job->media = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
    }
    if (job) jobs.push_back(*job);
    ippDelete(response);
    httpClose(http);
    // Sorted by job id, so the earliest submitted job comes first.
    std::sort(jobs.begin(), jobs.end(), [](const TJob& a, const TJob& b) { return a.id < b.id; });
    return jobs;
}

int TPrivatePrintService::WaitingJobs(const QString& queue) const
{
    const std::vector<TJob> jobs = Jobs(queue);
    // Counts the jobs whose state is below kCancelledJob.
    return static_cast<int>(std::count_if(jobs.begin(), jobs.end(), [](const TJob& job) { return job.state < kCancelledJob; }));
}

int TPrivatePrintService::PrintedJobs(const QString& queue) const
{
    const std::vector<TJob> jobs = Jobs(queue);
    // Counts only the jobs whose state equals kCompletedJob.
    return static_cast<int>(std::count_if(jobs.begin(), jobs.end(), [](const TJob& job) { return job.state == kCompletedJob; }));
}

bool TPrivatePrintService::WaitUntilPrinted(const QString& queue, int count) const
{
    // Polls up to 100 times, 100 ms apart, for about 10 seconds. Jobs completed earlier on the
    // queue count too, since Jobs asks for all jobs.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (PrintedJobs(queue) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

QString TPrivatePrintService::PrintedFile(const QString& queue) const
{
    return QDir(folder_.path()).filePath(QStringLiteral("printed/") + queue + QStringLiteral(".pdf"));
}

std::string TPrivatePrintService::Run(const QString& program, QStringList arguments, QString* output) const
{
    // Without a server, "-h" would have nothing to name.
    if (server_.isEmpty()) return "the service has not started";
    // Named on every command, so that none of them reaches the system's service.
    arguments.prepend(server_);
    arguments.prepend(QStringLiteral("-h"));
    QProcess process;
    process.start(FindTool(program), arguments);
    // A tool that does not start, or runs longer than 30 seconds, is reported with QProcess's
    // error text.
    if (!process.waitForFinished(30000)) return program.toStdString() + " did not end: " + process.errorString().toStdString();
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    // A crash or a non-zero exit returns the full command and its standard error; an empty string
    // means success.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                QString::fromUtf8(process.readAllStandardError()))
            .toStdString();
    return {};
}

QString TPrivatePrintService::ErrorLog() const
{
    QFile log(QDir(folder_.path()).filePath(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly)) return QStringLiteral("(no error log)");
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Keeps at most the last 20 lines. A trailing newline leaves an empty last element, which
    // counts among them.
    return lines.mid(std::max<qsizetype>(0, lines.size() - 20)).join(QLatin1Char('\n'));
}
