// Excel exports killed at any moment, as kill -9 or a power cut would: once the program's folders are
// swept at the next start and the report's folder at the next export into it, nothing of them is
// left anywhere, while entries of other names and of running processes stay.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "platform/AtomicFile.h"
#include "platform/ScopedEnv.h"
#include "platform/TempFolder.h"
#include "platform/excel/TExcelWorkbook.h"

namespace {

// A BMP of 2 x 2 pixels, 24 bits, laid out by hand: file header, information header, two rows of
// two pixels padded to four bytes.
std::string SmallBmp()
{
    const auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    const auto le16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    std::string bmp = "BM" + le32(70) + le32(0) + le32(54);
    bmp += le32(40) + le32(2) + le32(2) + le16(1) + le16(24) + le32(0) + le32(16) + le32(2835) + le32(2835) + le32(0) + le32(0);
    for (int row = 0; row < 2; ++row) bmp += std::string("\xff\x00\x00\x00\xff\x00\x00\x00", 8);
    return bmp;
}

// One export as the menu entry runs it, without the window: the workbook laid out in memory with its
// working files under the program's folder, saved, written over the report, the report's folder swept.
// False when a step failed.
[[nodiscard]] bool ExportOnce(const std::string& report, const std::string& picture)
{
    TExcelWorkbook workbook;
    if (!workbook.Create(ProgramFolder())) return false;
    TExcelSheet& sheet = workbook.ActiveSheet();
    sheet.SetBorderWeight("A3:I20", TCellEdge::Left, 2);
    for (int row = 1; row <= 20; ++row)
        for (int column = 1; column <= 9; ++column) sheet.SetCell(row, column, "断路器 " + std::to_string(row * column));
    sheet.Merge("a1:i2");
    sheet.InsertPicture(picture, 0, 340, 485, 380);
    std::string bytes;
    if (!workbook.Save(bytes) || !WriteFileAtomically(report, bytes)) return false;
    RemoveStaleTemporaries(std::filesystem::path(report).parent_path().string());
    return true;
}

std::set<std::string> Entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
}

bool IsWholeZip(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() > 22 && bytes.compare(0, 4, "PK\x03\x04") == 0 &&
           bytes.compare(bytes.size() - 22, 4, std::string("PK\x05\x06", 4)) == 0;
}

TEST(KilledExcelExport, LeavesNothingOnceTheFoldersAreSwept)
{
    TTempFolder temp;
    const std::filesystem::path program = temp.Root() / "program";
    const std::filesystem::path elsewhere = temp.Root() / "chosen elsewhere";
    const std::filesystem::path tmp = temp.Root() / "tmp";
    for (const auto& folder : {program, elsewhere, tmp}) std::filesystem::create_directory(folder);
    std::filesystem::create_directory(program / "报表文件");
    const TScopedEnv tmpdir("TMPDIR", tmp.string());
    SetProgramFolder(program.string());

    // What must stay: names not of the sweep's shape, and the files of a process still running.
    const std::string alive = std::to_string(::getpid());
    const std::set<std::string> programDecoys = {"Ruv.ini", "tmp.AbCdEfGhIjK", ".workbook.tav-" + alive + "-Ab12Cd.work",
                                                 ".Ruv.ini.tav-" + alive + "-Ab12Cd", ".Ruv.ini.tav-12-Ab12Cd~", "报表文件"};
    for (const std::string& name : programDecoys)
        if (name != "报表文件" && name.find(".work") == std::string::npos) std::ofstream(program / name) << "kept";
    std::filesystem::create_directory(program / (".workbook.tav-" + alive + "-Ab12Cd.work"));
    std::ofstream(program / (".workbook.tav-" + alive + "-Ab12Cd.work") / "workbook.xlsx") << "kept";
    const std::set<std::string> elsewhereDecoys = {"notes.txt", ".report.xlsx.tav-" + alive + "-Xy34Zw"};
    for (const std::string& name : elsewhereDecoys) std::ofstream(elsewhere / name) << "kept";
    const std::set<std::string> tmpDecoys = {"tav-workbook-kept"};
    for (const std::string& name : tmpDecoys) std::ofstream(tmp / name) << "kept";

    const std::string report = (elsewhere / "report.xlsx").string();
    const std::string picture = SmallBmp();
    // The kill lands anywhere within the time a few exports take here.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ExportOnce(report, picture));
    ASSERT_TRUE(IsWholeZip(report));
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 3;
    std::mt19937 random(8);
    std::uniform_int_distribution<long long> killPoint(0, std::max<long long>(span, 1));

    for (int round = 0; round < 100; ++round) {
        const ino_t before = InodeOf(report);
        const pid_t exporter = fork();
        ASSERT_GE(exporter, 0);
        if (exporter == 0) {
            while (ExportOnce(report, picture)) {
            }
            _exit(1);  // an export failed: the exporter ends before the kill
        }
        // Once the exporter has replaced the report, it is in its next export.
        for (int i = 0; i < 100000 && InodeOf(report) == before; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::microseconds(killPoint(random)));
        ::kill(exporter, SIGKILL);
        int status = 0;
        ::waitpid(exporter, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": an export failed";
        ASSERT_TRUE(IsWholeZip(report)) << "round " << round;
    }

    RemoveStaleTemporariesAtStart();
    EXPECT_TRUE(ExportOnce(report, picture));  // the next export into the chosen folder
    SetProgramFolder("");

    EXPECT_EQ(Entries(program), programDecoys);
    EXPECT_TRUE(Entries(program / "报表文件").empty());
    EXPECT_EQ(Entries(program / (".workbook.tav-" + alive + "-Ab12Cd.work")), std::set<std::string>{"workbook.xlsx"});
    std::set<std::string> elsewhereExpected = elsewhereDecoys;
    elsewhereExpected.insert("report.xlsx");
    EXPECT_EQ(Entries(elsewhere), elsewhereExpected);
    EXPECT_EQ(Entries(tmp), tmpDecoys);
    EXPECT_TRUE(IsWholeZip(report));
}

}  // namespace
