#include "TReportSpool.h"

#include <QDir>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("tav-report-");

QString Template() { return QDir::temp().filePath(kPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")); }

// The process a folder of this kind belongs to; 0 when the name is not one of ours.
pid_t OwnerOf(const QString& folder)
{
    bool number = false;
    const long pid = folder.mid(kPrefix.size()).section(QLatin1Char('-'), 0, 0).toLong(&number);
    return number && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// Another user's process counts as running: its folders are not ours to judge.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

template <typename Remove>
void RemoveWhere(Remove remove)
{
    const QDir temp = QDir::temp();
    for (const QString& folder : temp.entryList({kPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const pid_t owner = OwnerOf(folder);
        if (owner != 0 && remove(owner)) QDir(temp.filePath(folder)).removeRecursively();
    }
}

}  // namespace

TReportSpool::TReportSpool() : FDir(Template()) {}

void TReportSpool::RemoveOwn()
{
    RemoveWhere([](pid_t owner) { return owner == ::getpid(); });
}

void TReportSpool::RemoveLeftBehind()
{
    RemoveWhere([](pid_t owner) { return owner != ::getpid() && !Running(owner); });
}
