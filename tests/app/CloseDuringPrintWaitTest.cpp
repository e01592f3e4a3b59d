// The program, as main runs it on an X display (a virtual one of the test's), ended during a wait for a
// print service that does not answer (a private cupsd stopped with SIGSTOP, before the lookup of the
// printer or as the hand-over makes its job): by 系统退出, the main window's close, a signal, the session's end, or its progress window's close
// (which cancels the wait and leaves the program running until 系统退出). Every way ends it in order: the
// command comes back without a word, the program's run returns 0 and its settings are saved, and no
// report document is left in the temporary folder. Report documents an ended run left there go at the
// next start; those of a run still going stay.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "PrivatePrintService.h"

namespace {

struct TCase {
    const char* name;
    const char* command;  // print, preview, pagesetup
    bool atHandOver;      // else the service is stopped before the lookup of the printer
    const char* end;      // how the probe ends the program
    int after = 2000;     // milliseconds into the command
    bool unsaved = false; // the test in memory is in no file
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.name; }

class CloseDuringPrintWait : public ::testing::TestWithParam<TCase> {};

// What the probe said, and how it ended.
struct TRun {
    QStringList lines;
    QString errors;
    bool normalExit = false;
    int exitCode = -1;
};

// A virtual X server of the test's own: windows there have a window system under them, as the
// operator's have (closing the main window there takes its child windows along).
class TVirtualDisplay {
public:
    TVirtualDisplay()
    {
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-ac"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1024x768x24")});
        for (int attempt = 0; attempt < 60 && display_.isEmpty() && server_.waitForReadyRead(1000);)
            display_ = QString::fromLatin1(server_.readLine()).trimmed();
    }
    ~TVirtualDisplay()
    {
        server_.terminate();
        if (!server_.waitForFinished(10000)) server_.kill();
    }
    // ":N", or empty when the server did not start.
    QString Name() const { return display_.isEmpty() ? QString() : QLatin1Char(':') + display_; }

private:
    QProcess server_;
    QString display_;
};

TRun RunProbe(const QString& folder, const QString& temp, const QString& display, const TCase& c, qint64 service)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temp);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    // On X the system's D-Bus library, which Qt uses there, keeps a buffer to the end: not the program's.
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + folder + QStringLiteral("/leaks"));
    probe.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("--folder"), folder, QStringLiteral("--command"), QString::fromLatin1(c.command),
                          QStringLiteral("--end"), QString::fromLatin1(c.end), QStringLiteral("--after"), QString::number(c.after)};
    if (c.unsaved) arguments << QStringLiteral("--unsaved");
    if (c.atHandOver) arguments << QStringLiteral("--stop-service") << QString::number(service);
    probe.start(QStringLiteral(TAV_PROGRAM_PROBE), arguments);
    TRun run;
    if (!probe.waitForStarted(30000)) return run;
    if (!probe.waitForFinished(120000)) {
        probe.kill();
        probe.waitForFinished(10000);
    }
    run.lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(probe.readAllStandardError());
    run.normalExit = probe.exitStatus() == QProcess::NormalExit;
    run.exitCode = probe.exitCode();
    return run;
}

// The probe's lines from the command on, without their times.
QStringList FromCommandOn(const QStringList& lines)
{
    QStringList said;
    for (const QString& line : lines) {
        const QString text = line.section(QLatin1Char(' '), 1);
        if (text.startsWith(QLatin1String("command ")) || !said.isEmpty()) said << text;
    }
    return said;
}

// A folder of the kind a print's document waits in, as a run with process number Pid leaves it.
bool LeaveSpool(const QString& temp, qint64 pid)
{
    const QString folder = temp + QStringLiteral("/tav-report-%1-a1B2c3").arg(pid);
    QFile document(folder + QStringLiteral("/report.pdf"));
    return QDir().mkpath(folder) && document.open(QIODevice::WriteOnly) && document.write("%PDF-1.4 the values") > 0;
}

qint64 EndedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    if (!ended.waitForStarted(10000)) return 0;
    const qint64 pid = ended.processId();
    return ended.waitForFinished(10000) ? pid : 0;
}

TEST_P(CloseDuringPrintWait, EndsInOrder)
{
    const TCase& c = GetParam();
    const std::string missing = TPrivatePrintService::Missing();
    if (!missing.empty()) GTEST_SKIP() << "No private print service: " << missing;
    TPrivatePrintService service;
    ASSERT_EQ(service.Start(), "");
    ASSERT_EQ(service.AddQueue(QStringLiteral("Office"), QStringLiteral("A4")), "");
    ASSERT_EQ(service.MakeDefault(QStringLiteral("Office")), "");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString folder = work.filePath(QStringLiteral("program"));
    const QString temp = work.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(temp));
    // What an ended run left behind, and what a run still going (this test) has.
    const qint64 ended = EndedProcess();
    const qint64 running = QCoreApplication::applicationPid();
    ASSERT_TRUE(ended > 0 && LeaveSpool(temp, ended) && LeaveSpool(temp, running));

    TVirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "the virtual X server did not start";
    QFile leaks(folder + QStringLiteral("/leaks"));
    ASSERT_TRUE(leaks.open(QIODevice::WriteOnly) && leaks.write("leak:libdbus-1.so\n") > 0);
    leaks.close();

    if (!c.atHandOver) service.Freeze();
    const TRun run = RunProbe(folder, temp, display.Name(), c, service.ProcessId());
    service.Thaw();

    EXPECT_TRUE(run.normalExit) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The command came back without a message, and the run returned; nothing after the command was
    // said on standard error either (a signal's messages go there). A close the operator asked asks
    // about the unsaved test only once the command is back.
    const QString end = QString::fromLatin1(c.end);
    QStringList expected{QStringLiteral("command ") + c.command};
    // A signal before the progress window would show ends the wait at once.
    if (c.after >= 2000) expected << QStringLiteral("progress window shown");
    if (end == QLatin1String("progress")) expected << QStringLiteral("closing the progress window");
    expected << QStringLiteral("command returned");
    if (c.unsaved && (end == QLatin1String("exit") || end == QLatin1String("close")))
        expected << QStringLiteral("message: 要保存当前的测试数据吗？");
    expected << QStringLiteral("returned 0");
    EXPECT_EQ(FromCommandOn(run.lines).join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
    EXPECT_FALSE(run.errors.contains(QStringLiteral("打印"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("QObject"))) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Ruv.ini")));
    // No report document of this run is left, nor that of the ended one; the running one's stays.
    const QStringList left = QDir(temp).entryList({QStringLiteral("tav-report-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), QStringLiteral("tav-report-%1-a1B2c3").arg(running).toStdString());
}

const TCase kCases[] = {
    {"PrintLookupExit", "print", false, "exit"},
    {"PrintLookupClose", "print", false, "close"},
    {"PrintLookupSignal", "print", false, "signal"},
    {"PrintLookupSignalBeforeTheProgressWindow", "print", false, "signal", 50},
    {"PrintLookupCloseOfAnUnsavedTest", "print", false, "close", 2000, true},
    {"PrintLookupSessionEnd", "print", false, "session"},
    {"PrintLookupProgressClosed", "print", false, "progress"},
    {"PreviewLookupExit", "preview", false, "exit"},
    {"PreviewLookupSignal", "preview", false, "signal"},
    {"PageSetUpLookupClose", "pagesetup", false, "close"},
    {"PageSetUpLookupProgressClosed", "pagesetup", false, "progress"},
    {"HandOverExit", "print", true, "exit"},
    {"HandOverExitOfAnUnsavedTest", "print", true, "exit", 2000, true},
    {"HandOverClose", "print", true, "close"},
    {"HandOverSignal", "print", true, "signal"},
    {"HandOverProgressClosed", "print", true, "progress"},
};

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringPrintWait, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.name); });

}  // namespace
