#pragma once
// The temporary folder a report document waits in until its hand-over to the print service has ended,
// however late that is: a hand-over given up on may still be blocked in the service when the window
// has long gone on, so the request's thread shares the folder and the last one out removes it. A
// program that ends while a hand-over is blocked would leave the report (the test's values) behind:
// each folder carries the process's number, the program removes its own at its end, and those of runs
// that have ended (cut off by a kill or a power cut) at its next start.

#include <QString>
#include <QTemporaryDir>

class TReportSpool {
public:
    TReportSpool();
    TReportSpool(const TReportSpool&) = delete;
    TReportSpool& operator=(const TReportSpool&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }

    // Removes the folders of this process (at its end) or of processes that no longer run (at start).
    static void RemoveOwn();
    static void RemoveLeftBehind();

private:
    QTemporaryDir FDir;
};
