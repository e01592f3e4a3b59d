#pragma once
// A print service of the test's own: cupsd run as a child of the test, on a free port of the loopback,
// with its configuration, spool, logs and printed jobs in a temporary folder, and the test's own
// print client (Qt's and ours, through CUPS_SERVER) pointed at it while it lives, with a home of its
// own for the user's options (HOME). It never asks the system's print service for anything, and it
// is stopped when it goes.
//
// Its queues write each job into a file of their own. The test's own queues take PDF as it comes and
// offer three papers, by the names their driver gives them: "A4", "Letter" and "Roll55" (55 x 220 mm),
// printable to the edge on the roll only; and custom sizes ("Custom.55x220mm"). A queue may also have
// a driver of the system's (a printer with margins on every paper, which tells the printer its paper
// in the job's header).
//
// Each step answers with what went wrong, or an empty text when it went well.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

class TPrivatePrintService {
public:
    // The driver of a PDF printer that cups-filters brings: margins on every paper (A4 is
    // 18 36 577 806 points printable), the paper named in the job's header ("@PJL SET PAPER=A4").
    static inline const QString kDriverWithMargins = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

    // Why no private print service can run here (cupsd or the CUPS commands are not installed), or
    // empty.
    static std::string Missing();

    TPrivatePrintService() = default;
    ~TPrivatePrintService();
    TPrivatePrintService(const TPrivatePrintService&) = delete;
    TPrivatePrintService& operator=(const TPrivatePrintService&) = delete;

    // Starts cupsd and waits until it answers.
    [[nodiscard]] std::string Start();
    // A queue named Queue, taking jobs, on Paper unless a job asks for another; with the test's own
    // driver, or the one in the file Driver.
    [[nodiscard]] std::string AddQueue(const QString& queue, const QString& paper, const QString& driver = QString());
    // A queue without a driver, which names no paper of its own.
    [[nodiscard]] std::string AddQueueWithoutDriver(const QString& queue);
    [[nodiscard]] std::string SetDefaultPaper(const QString& queue, const QString& paper);
    // A default of the queue's own ("orientation-requested-default=4", say).
    [[nodiscard]] std::string SetDefault(const QString& queue, const QString& option);
    // One of the user's own options for Queue ("media=A4", say), as lpoptions sets it in the
    // service's home.
    [[nodiscard]] std::string SetUserOption(const QString& queue, const QString& option);
    [[nodiscard]] std::string RemoveQueue(const QString& queue) const;
    // Queue becomes the service's default printer.
    [[nodiscard]] std::string MakeDefault(const QString& queue);
    // Runs a CUPS command (cupsreject, cupsdisable ...) on Queue, against this service only.
    [[nodiscard]] std::string Command(const QString& program, const QString& queue);
    // A job held for good on Queue, named Name, of User (empty: this process's user), handed over by
    // a program of its own (lp), as another run or another program leaves one; its number in Id.
    [[nodiscard]] std::string HoldJob(const QString& queue, const QString& name, const QString& user, int* id);

    // The service stops as a hung one does (SIGSTOP), and goes on (SIGCONT). Safe from any thread.
    void Freeze() const;
    void Thaw() const;
    // The service's process, for a program of the test's that stops it itself.
    qint64 ProcessId() const { return cupsd_.processId(); }
    // The service dies at once (SIGKILL), as one that crashes or is killed does. Safe from any thread.
    void Kill() const;

    // What the service holds of a job: its state (IPP: 3 pending, 4 held, 5 processing, 6 stopped,
    // 7 cancelled, 8 aborted, 9 completed) and the attributes it was given.
    static constexpr int kHeldJob = 4, kCancelledJob = 7, kCompletedJob = 9;
    struct TJob {
        int id = 0;
        int state = 0;
        QString name;
        QString media;
    };
    // Every job of Queue, oldest first; none when the service cannot be asked.
    std::vector<TJob> Jobs(const QString& queue) const;

    // The jobs of Queue that are not finished (a paused queue keeps them), and those printed (ended
    // as completed; not cancelled or aborted).
    int WaitingJobs(const QString& queue) const;
    int PrintedJobs(const QString& queue) const;
    // Waits until Queue has printed Count jobs, some seconds at most; false when it has not.
    [[nodiscard]] bool WaitUntilPrinted(const QString& queue, int count) const;
    // Where Queue writes the job it prints (the last one).
    QString PrintedFile(const QString& queue) const;

private:
    // Runs a CUPS command with Arguments against this service: its output, or an error.
    [[nodiscard]] std::string Run(const QString& program, QStringList arguments, QString* output = nullptr) const;
    QString ErrorLog() const;

    QTemporaryDir folder_;
    QProcess cupsd_;
    QString server_;  // 127.0.0.1:port
    bool ownHome_ = false;            // HOME is the service's
    std::optional<QByteArray> home_;  // the process's own HOME, if it had one
};
