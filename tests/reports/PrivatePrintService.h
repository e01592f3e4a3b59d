#pragma once
// A print service of the test's own: cupsd run as a child of the test, on a free port of the loopback,
// with its configuration, spool, logs and printed jobs in a temporary folder, and the test's own
// print client (Qt's and ours, through CUPS_SERVER) pointed at it while it lives. It never asks the
// system's print service for anything, and it is stopped when it goes.
//
// Its queues take PDF as it comes and write each job into a file of their own; they offer three
// papers, by the names their driver gives them: "A4", "Letter" and "Roll55" (55 x 220 mm).
//
// Each step answers with what went wrong, or an empty text when it went well.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

class TPrivatePrintService {
public:
    // Why no private print service can run here (cupsd or the CUPS commands are not installed), or
    // empty.
    static std::string Missing();

    TPrivatePrintService() = default;
    ~TPrivatePrintService();
    TPrivatePrintService(const TPrivatePrintService&) = delete;
    TPrivatePrintService& operator=(const TPrivatePrintService&) = delete;

    // Starts cupsd and waits until it answers.
    [[nodiscard]] std::string Start();
    // A queue named Queue, taking jobs, on Paper unless a job asks for another.
    [[nodiscard]] std::string AddQueue(const QString& queue, const QString& paper);
    // A queue without a driver, which names no paper of its own.
    [[nodiscard]] std::string AddQueueWithoutDriver(const QString& queue);
    [[nodiscard]] std::string SetDefaultPaper(const QString& queue, const QString& paper);
    // Queue becomes the service's default printer.
    [[nodiscard]] std::string MakeDefault(const QString& queue);
    // Runs a CUPS command (cupsreject, cupsdisable ...) on Queue, against this service only.
    [[nodiscard]] std::string Command(const QString& program, const QString& queue);

    // The jobs of Queue that are not finished (a paused queue keeps them), and those printed.
    int WaitingJobs(const QString& queue) const;
    int PrintedJobs(const QString& queue) const;
    // Waits until Queue has printed Count jobs, some seconds at most; false when it has not.
    [[nodiscard]] bool WaitUntilPrinted(const QString& queue, int count) const;
    // Where Queue writes the job it prints (the last one).
    QString PrintedFile(const QString& queue) const;

private:
    // Runs a CUPS command with Arguments against this service: its output, or an error.
    [[nodiscard]] std::string Run(const QString& program, QStringList arguments, QString* output = nullptr) const;
    int CountJobs(const QString& queue, const QStringList& which) const;
    QString ErrorLog() const;

    QTemporaryDir folder_;
    QProcess cupsd_;
    QString server_;  // 127.0.0.1:port
};
