// The program's own Excel export, run by itself for the test that kills it at random moments:
//   excel_export_runner <program folder> <report> [once]
// The main window on that program folder (its start sweeps the folder, as every start of the program
// does), a test on screen, the file dialog answering Report, the shell opening nothing. Without
// "once" exports follow each other until the process is killed; with it one export runs and the
// program ends. Ends with 1 when an export showed a message (it failed), so that the test tells such
// a failure from its own kill, and with 3 when no kill came in time.
#include <QApplication>

#include <cstdio>
#include <string>

#include "UiFixture.h"
#include "core/Settings.h"
#include "platform/MainThread.h"
#include "platform/Messages.h"
#include "platform/shell/ShellOpen.h"
#include "reports/InstallExports.h"
#include "ui/UMain.h"
#include "ui/UQtMainThread.h"

namespace {

constexpr int kMostExports = 100000;  // far more than the test waits for before it kills

// The port of the settings is one that cannot be opened, so that no instrument is looked for.
void SettingsWithoutPort(const std::string& programFolder)
{
    LoadSettings();
    gCommPort = programFolder + "no-such-port";
    SaveSettings();
    ResetSharedState();
}

// Exports into Report as the menu entry does, once or until killed; the process's exit code.
int RunExports(const std::string& programFolder, const QString& report, bool once)
{
    TMessageRecorder recorder;
    SetProgramFolder(programFolder);
    SettingsWithoutPort(programFolder);
    SetShellOpener([](const QString&) {});

    TFrmMain form;
    InstallExports(form);
    form.SetFileChooser([&report](const TFileDialogRequest&) { return report; });
    form.resize(1280, 800);
    form.show();
    MakeCloseTest(3);
    form.ArrangeResultColumns();
    form.ClearResultFields();
    form.CalculateAndShow();
    form.DrawChart();
    form.ShowTestInfo();
    recorder.Clear();  // the port that cannot be opened

    for (int i = 0; i < kMostExports; ++i) {
        form.ActExportExcel->trigger();
        for (const TMessage& message : recorder.Messages()) std::fprintf(stderr, "export failed: %s\n", message.text.c_str());
        if (!recorder.Messages().empty()) return 1;
        if (once) return 0;
    }
    return 3;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <report> [once]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TQtMainThread mainThread;
    SetMainThread(&mainThread);
    const int code = RunExports(std::string(argv[1]) + "/", QString::fromLocal8Bit(argv[2]), argc > 3 && std::string(argv[3]) == "once");
    SetMainThread(nullptr);
    return code;
}
