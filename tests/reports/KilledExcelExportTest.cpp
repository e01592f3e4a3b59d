// The program's Excel export killed at random moments, as kill -9 or a power cut would: once the
// program has started again (its start sweeps its folders) and exported into the report's folder (the
// export sweeps that folder), nothing the killed exports left is anywhere, while everything else is
// as it was: files of other names, the work folder and temporaries of a process still running, an
// earlier report; the report itself is a whole workbook after every kill. The exports run in
// excel_export_runner, the program's main window and export code on a folder of this test.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ScopedEnv.h"
#include "platform/TempFolder.h"
#include "platform/word/TZipPackage.h"

#ifndef TAV_EXCEL_EXPORT_RUNNER
#error "TAV_EXCEL_EXPORT_RUNNER names the program that runs the Excel export"
#endif

extern char** environ;

namespace {

constexpr int kRounds = 20;
constexpr auto kPoll = std::chrono::milliseconds(1);
constexpr int kPolls = 180000;  // three minutes of polls, for a start and two exports on a busy machine

// A child process; killed and reaped when this ends unless it has ended already.
class TChild {
public:
    explicit TChild(pid_t pid) : FPid(pid) {}
    ~TChild()
    {
        if (FPid > 0 && !FReaped) Kill();
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    pid_t Pid() const { return FPid; }
    // Whether it has ended (reaped, its wait status kept).
    bool Ended()
    {
        if (!FReaped && ::waitpid(FPid, &FStatus, WNOHANG) == FPid) FReaped = true;
        return FReaped;
    }
    // Killed with SIGKILL unless it has ended; its wait status.
    int Kill()
    {
        if (!Ended()) {
            ::kill(FPid, SIGKILL);
            FReaped = ::waitpid(FPid, &FStatus, 0) == FPid;
        }
        return FStatus;
    }

private:
    pid_t FPid;
    bool FReaped = false;
    int FStatus = 0;
};

pid_t SpawnRunner(const std::string& program, const std::string& report, bool once)
{
    std::vector<std::string> arguments{TAV_EXCEL_EXPORT_RUNNER, program, report};
    if (once) arguments.emplace_back("once");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// A process that sleeps until it is killed: another program still running.
pid_t SpawnSleeper()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::sleep(600);
        ::_exit(0);
    }
    return pid;
}

// The number of a process that has ended and been reaped.
pid_t EndedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return pid;
}

ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Every entry under Folder by its path from there: a file with its content, a folder as "<folder>".
std::map<std::string, std::string> Tree(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        tree[name] = entry.is_directory() ? std::string("<folder>") : ReadFile(entry.path());
    }
    return tree;
}

std::set<std::string> Names(const std::map<std::string, std::string>& tree)
{
    std::set<std::string> names;
    for (const auto& entry : tree) names.insert(entry.first);
    return names;
}

// The entries of Tree that Kept names, to set beside Kept.
std::map<std::string, std::string> EntriesOf(const std::map<std::string, std::string>& tree,
                                             const std::map<std::string, std::string>& kept)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : tree)
        if (kept.count(entry.first) != 0) entries.insert(entry);
    return entries;
}

bool IsWholeWorkbook(const std::string& bytes)
{
    TZipPackage package;
    return package.Read(bytes) && package.Has("xl/worksheets/sheet1.xml") && package.Has("xl/workbook.xml");
}

// Entries under the Folders that carry the process Pid in their name, as temporaries and work
// folders do.
bool LeftBy(pid_t pid, const std::vector<std::filesystem::path>& folders)
{
    const std::string mark = ".tav-" + std::to_string(pid) + "-";
    for (const auto& folder : folders)
        for (const auto& [name, content] : Tree(folder))
            if (name.find(mark) != std::string::npos) return true;
    return false;
}

// Waits until Runner has replaced Report twice, the time between the two in Span.
void WaitForTwoExports(TChild& runner, const std::string& report, std::chrono::steady_clock::duration& span)
{
    ino_t seen = InodeOf(report);
    int exports = 0;
    std::chrono::steady_clock::time_point first;
    for (int poll = 0; poll < kPolls && exports < 2; ++poll) {
        ASSERT_FALSE(runner.Ended()) << "the runner ended by itself: an export failed or it could not start";
        const ino_t now = InodeOf(report);
        if (now != 0 && now != seen) {
            seen = now;
            const auto at = std::chrono::steady_clock::now();
            if (++exports == 1) first = at;
            else span = at - first;
        }
        std::this_thread::sleep_for(kPoll);
    }
    ASSERT_EQ(exports, 2) << "the runner did not export twice in time";
}

// Waits until Runner has ended; its wait status.
void WaitForEnd(TChild& runner, int& status)
{
    for (int poll = 0; poll < kPolls && !runner.Ended(); ++poll) std::this_thread::sleep_for(kPoll);
    ASSERT_TRUE(runner.Ended()) << "the runner did not end in time";
    status = runner.Kill();
}

TEST(KilledExcelExport, TheSweepsRemoveWhatKilledExportsLeftAndNothingElse)
{
    TTempFolder temp;
    const std::filesystem::path program = temp.Root() / "program";
    const std::filesystem::path reports = program / "报表文件";
    const std::filesystem::path elsewhere = temp.Root() / "chosen elsewhere";
    const std::filesystem::path tmp = temp.Root() / "tmp";
    const std::filesystem::path runtime = temp.Root() / "runtime";
    for (const auto& folder : {program, reports, elsewhere, tmp, temp.Root() / "config", runtime}) std::filesystem::create_directory(folder);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);  // as Qt wants it
    const TScopedEnv tmpdir("TMPDIR", tmp.string());
    const TScopedEnv config("XDG_CONFIG_HOME", (temp.Root() / "config").string());
    const TScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.string());
    const TScopedEnv platform("QT_QPA_PLATFORM", "offscreen");

    // Another program still running, and one that has ended, each with a work folder and temporaries
    // where the exports work; files of other names; an earlier report beside the one exported.
    TChild sleeper(SpawnSleeper());
    ASSERT_GT(sleeper.Pid(), 0);
    const std::string live = std::to_string(sleeper.Pid());
    const pid_t ended = EndedProcess();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::string liveWork = ".workbook.tav-" + live + "-Ab12Cd.work";
    const std::string deadWork = ".workbook.tav-" + dead + "-Ab12Cd.work";
    const std::map<std::string, std::string> programKept = {
        {"notes.txt", "kept"}, {".Ruv.ini.tav-12-Ab12Cd~", "kept"}, {".t.bmp.tav-" + live + "-Ab12Cd", "kept"},
        {liveWork, "<folder>"}, {liveWork + "/workbook.xlsx", "kept"}, {"报表文件", "<folder>"},
        {"报表文件/.x.xlsx.tav-" + live + "-Qw12Er", "kept"}};
    const std::map<std::string, std::string> elsewhereKept = {
        {"notes.txt", "kept"}, {"earlier.xlsx", "the earlier report"}, {".report.xlsx.tav-" + live + "-Xy34Zw", "kept"}};
    const std::map<std::string, std::string> tmpKept = {{"tav-workbook-kept", "kept"}};
    for (const auto& [root, kept] : {std::pair{program, programKept}, std::pair{elsewhere, elsewhereKept}, std::pair{tmp, tmpKept}})
        for (const auto& [name, content] : kept)
            if (content == "<folder>") std::filesystem::create_directories(root / name);
            else WriteFile(root / name, content);
    std::filesystem::create_directory(program / deadWork);
    WriteFile(program / deadWork / "workbook.xlsx", "left by an export killed earlier");
    WriteFile(program / (".t.bmp.tav-" + dead + "-Zx98Yu"), "left by an export killed earlier");
    WriteFile(elsewhere / (".report.xlsx.tav-" + dead + "-Xy34Zw"), "left by an export killed earlier");
    WriteFile(elsewhere / (".other.xlsx.tav-" + dead + "-Xy34Zw"), "left by an export into another name");

    const std::string report = (elsewhere / "report.xlsx").string();
    std::mt19937 random(8);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    int roundsThatLeftSomething = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TChild runner(SpawnRunner(program.string(), report, false));
        ASSERT_GT(runner.Pid(), 0);
        // Once an export has replaced the report, the next one runs: the kill lands somewhere in it.
        std::chrono::steady_clock::duration span{};
        ASSERT_NO_FATAL_FAILURE(WaitForTwoExports(runner, report, span));
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(span * share(random)));
        const int status = runner.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the runner ended by itself: an export failed";
        ASSERT_TRUE(IsWholeWorkbook(ReadFile(report)));
        if (LeftBy(runner.Pid(), {program, elsewhere, tmp})) ++roundsThatLeftSomething;
    }
    // Else no kill came in the middle of an export, and there was nothing to sweep.
    EXPECT_GT(roundsThatLeftSomething, 0);

    // The program started again, and one export into the report's folder.
    TChild last(SpawnRunner(program.string(), report, true));
    ASSERT_GT(last.Pid(), 0);
    int status = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForEnd(last, status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last export failed";

    // Besides what was there, the program keeps its settings, its recent files and the chart
    // picture, and nothing else.
    const auto programAfter = Tree(program);
    std::set<std::string> programNames = Names(programKept);
    programNames.insert({"Ruv.ini", "OldFile.dat", "t.bmp"});
    EXPECT_EQ(Names(programAfter), programNames);
    EXPECT_EQ(EntriesOf(programAfter, programKept), programKept);
    const auto elsewhereAfter = Tree(elsewhere);
    std::set<std::string> elsewhereNames = Names(elsewhereKept);
    elsewhereNames.insert("report.xlsx");
    EXPECT_EQ(Names(elsewhereAfter), elsewhereNames);
    EXPECT_EQ(EntriesOf(elsewhereAfter, elsewhereKept), elsewhereKept);
    EXPECT_TRUE(IsWholeWorkbook(ReadFile(report)));
    EXPECT_EQ(Tree(tmp), tmpKept);
    EXPECT_FALSE(sleeper.Ended());  // it was alive all along
}

}  // namespace
