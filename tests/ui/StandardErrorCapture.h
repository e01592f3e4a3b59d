#pragma once
// Standard error of the process goes to a temporary file while one of these lives, so that a test can
// read what the program told there.

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

class TStandardErrorCapture {
public:
    TStandardErrorCapture()
    {
        if (!FFile.open()) return;
        std::fflush(stderr);
        FSaved = ::dup(STDERR_FILENO);
        if (FSaved >= 0) ::dup2(FFile.handle(), STDERR_FILENO);
    }
    ~TStandardErrorCapture()
    {
        if (FSaved < 0) return;
        std::fflush(stderr);
        ::dup2(FSaved, STDERR_FILENO);
        ::close(FSaved);
    }
    TStandardErrorCapture(const TStandardErrorCapture&) = delete;
    TStandardErrorCapture& operator=(const TStandardErrorCapture&) = delete;

    // False when standard error could not be redirected; Text() is then always empty.
    bool Capturing() const { return FSaved >= 0; }
    // Everything written so far, as UTF-8.
    QString Text() const
    {
        std::fflush(stderr);
        QFile file(FFile.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryFile FFile;
    int FSaved = -1;
};
