// The program itself, as main runs it, with a scripted operator: once the main window shows, it gives
// one report command and, a while into the command's wait for the print service, ends the program one
// of the ways an operator or the desktop can. Says on standard output what it saw:
//   "message: TEXT"  a message box that showed (then closed with its safe answer: No, else Cancel);
//   "progress window shown" a wait's progress window showed (said once);
//   "command returned" the report command came back (its wait over);
//   "returned N"     the program's run returned N (it ended in order).
// Arguments:
//   --folder DIR        the program's folder (Ruv.ini and the rest land there)
//   --command print|preview|pagesetup
//   --stop-service PID  the print service to stop (SIGSTOP) as the hand-over makes its job
//   --end exit|close|signal|session|progress
//                       系统退出, the main window's close (as a window manager asks it), SIGTERM, the
//                       session's end (data saved, then SIGTERM), or the progress window's close
//   --after MS          how long into the command the end comes
//   --unsaved           the test in memory is in no file (closing asks whether to save it)
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

#include <QSessionManager>

#include "app/CloseOnSignal.h"
#include "app/Program.h"
#include "core/ProgramFolder.h"
#include "platform/report/TCupsPrintService.h"
#include "reports/UReportActions.h"
#include "ui/UMain.h"
#include "ui/UProcess.h"
#include "ui/UiFixture.h"

namespace {

QString Argument(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

TFrmMain* MainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frm = qobject_cast<TFrmMain*>(top)) return frm;
    return nullptr;
}

void Say(const QString& line)
{
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    std::printf("%lld %s\n", clock.elapsed(), line.toUtf8().constData());
    std::fflush(stdout);
}

void End(const QString& how)
{
    TFrmMain* frm = MainWindow();
    if (how == QLatin1String("exit") && frm) frm->ActExit->trigger();
    if (how == QLatin1String("close") && frm) frm->windowHandle()->close();
    if (how == QLatin1String("session")) {
        if (auto* session = qApp->findChild<QSessionManager*>()) emit qApp->commitDataRequest(*session);
        ::kill(::getpid(), SIGTERM);
    }
    if (how == QLatin1String("signal")) ::kill(::getpid(), SIGTERM);
    if (how == QLatin1String("progress")) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* process = qobject_cast<TFrmProcess*>(top); process && process->isVisible()) {
                Say(QStringLiteral("closing the progress window"));
                process->windowHandle()->close();
            }
        // The program goes on; it is ended once the command is back.
        QTimer::singleShot(1000, [] { End(QStringLiteral("exit")); });
    }
}

// A test in memory as opening its file leaves it, so that the report commands are there.
void LoadTest(TFrmMain& frm, bool unsaved)
{
    MakeCloseTest(3);
    gDataSaved = unsaved ? 0 : 1;
    frm.ArrangeResultColumns();
    frm.ClearResultFields();
    frm.CalculateAndShow();
    frm.DrawChart();
    frm.ShowTestInfo();
    frm.UpdateFileActions();
}

void Command(const QString& command, pid_t stopService)
{
    TFrmMain* frm = MainWindow();
    if (!frm) return;
    if (stopService > 0)
        if (auto* commands = frm->findChild<TReportCommands*>())
            if (auto cups = std::dynamic_pointer_cast<TCupsPrintService>(commands->Printer().SharedService()))
                cups->BeforeStep = [stopService](TCupsPrintService::TStep step, const TServiceCall&) {
                    if (step == TCupsPrintService::TStep::CreateJob) ::kill(stopService, SIGSTOP);
                };
    Say(QStringLiteral("command ") + command);
    if (command == QLatin1String("print")) frm->ActPrint->trigger();
    if (command == QLatin1String("preview")) frm->ActPrintView->trigger();
    if (command == QLatin1String("pagesetup")) frm->ActPageSet->trigger();
    Say(QStringLiteral("command returned"));
}

}  // namespace

int main(int argc, char* argv[])
{
    HoldTerminationSignals();
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    SetProgramFolder(Argument(arguments, QStringLiteral("--folder")).toStdString() + "/");
    const QString command = Argument(arguments, QStringLiteral("--command"));
    const QString end = Argument(arguments, QStringLiteral("--end"));
    const int after = Argument(arguments, QStringLiteral("--after")).toInt();
    const bool unsaved = arguments.contains(QStringLiteral("--unsaved"));
    const auto stopService = static_cast<pid_t>(Argument(arguments, QStringLiteral("--stop-service")).toInt());

    // Message boxes are noted and answered as the operator would close them.
    QTimer messages;
    bool progressShown = false;
    QObject::connect(&messages, &QTimer::timeout, [&progressShown] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmProcess*>(top) && top->isVisible() && !progressShown) {
                progressShown = true;
                Say(QStringLiteral("progress window shown"));
            }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Say(QStringLiteral("message: ") + box->text());
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        }
    });
    messages.start(20);
    // The script starts once the window is up and nothing modal shows (the port failure at start).
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&start, command, end, after, stopService, unsaved] {
        TFrmMain* frm = MainWindow();
        if (!frm || !frm->isVisible() || QApplication::activeModalWidget()) return;
        start.stop();
        LoadTest(*frm, unsaved);
        QTimer::singleShot(after, [end] { End(end); });
        Command(command, stopService);
    });
    start.start(50);
    const int code = RunProgram(app);
    Say(QStringLiteral("returned %1").arg(code));
    return code;
}
