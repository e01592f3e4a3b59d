// The system's print service as the program meets it, played by a cupsd of the test's own: the default
// printer and its queue's papers as the program reads them; what the print command does with a queue
// that takes, refuses or keeps its job; the paper chosen in the page set-up as the queue and the
// printer receive it; and a service that stops answering (SIGSTOP), during which the window goes on
// answering, the wait ends in a message, and a job the operator was told failed never prints.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

#include "PdfTools.h"
#include "platform/ScopedEnv.h"
#include "PrivatePrintService.h"
#include "ReportFixture.h"
#include "platform/report/CupsPapers.h"
#include "platform/report/TCupsPrintService.h"
#include "reports/UDlgMainReport.h"
#include "platform/report/TPageSetupDialog.h"
#include "ui/UProcess.h"

#include <cups/cups.h>

void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString kOffice = QStringLiteral("Office");
const QString kTitle = QStringLiteral("预览试验报告");

// The papers of the test's driver, by the names the service gives them (PWG media names), and their
// sizes in whole points (the roll: 156 x 624 points, 55.03 x 220.13 mm).
const QString kA4 = QStringLiteral("iso_a4_210x297mm");
const QString kLetter = QStringLiteral("na_letter_8.5x11in");
const QString kRoll = QStringLiteral("custom_55.03x220.13mm_55.03x220.13mm");
const QSize kA4Points(595, 842), kLetterPoints(612, 792), kRollPoints(156, 624);

constexpr int kHeld = TPrivatePrintService::kHeldJob, kCancelled = TPrivatePrintService::kCancelledJob;
constexpr int kCompleted = TPrivatePrintService::kCompletedJob;

class PrintService : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = TPrivatePrintService::Missing();
        if (!missing.empty()) GTEST_SKIP() << "No private print service: " << missing;
        ASSERT_EQ(service.Start(), "");
    }
    // A queue of the test's driver on Paper, made the default.
    void AddDefaultQueue(const QString& queue, const QString& paper, const QString& driver = QString())
    {
        ASSERT_EQ(service.AddQueue(queue, paper, driver), "");
        ASSERT_EQ(service.MakeDefault(queue), "");
    }
    TPrivatePrintService service;
    std::string removed;  // what removing a queue from a hand-over's thread gave
};

// A main window with a test loaded, printing through the system's print service (the private one).
struct TSystemPrintWindow : TReportWindow {
    TSystemPrintWindow()
    {
        Load(TReportTestKind::MetalCloseOpen);
        commands->Printer().SetService(cups);
    }
    std::shared_ptr<TCupsPrintService> cups = std::make_shared<TCupsPrintService>();
};

// The paper of the last job Queue printed, in whole points, and whether it holds the report.
struct TPrinted {
    QSize points;
    bool report = false;
};
TPrinted LastPrinted(const TPrivatePrintService& service, const QString& queue)
{
    const QString file = service.PrintedFile(queue);
    const pdf::TInfo info = pdf::Info(file);
    return {info.sizePoints.toSize(), pdf::Text(file).contains(QStringLiteral("断路器动特性试验报告"))};
}

QByteArray PrintedBytes(const TPrivatePrintService& service, const QString& queue)
{
    QFile file(service.PrintedFile(queue));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until Queue holds Count cancelled jobs, some seconds at most; false when it does not.
bool WaitUntilCancelled(const TPrivatePrintService& service, const QString& queue, int count)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::vector<TPrivatePrintService::TJob> jobs = service.Jobs(queue);
        if (std::count_if(jobs.begin(), jobs.end(), [](const auto& job) { return job.state == kCancelled; }) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The name the operator sees a job of the report by: its title and a mark of the job's own.
bool IsReportJobName(const QString& name)
{
    static const QRegularExpression named(QStringLiteral("^预览试验报告 #TAV-[0-9a-f]{12}$"));
    return named.match(name).hasMatch();
}

std::string Messages(const TMessageRecorder& recorder)
{
    std::string all;
    for (const TMessage& message : recorder.Messages()) all += "[" + message.text + "] ";
    return all;
}

TEST_F(PrintService, TheDefaultPrinterAndItsQueuesPapersAsTheProgramReadsThem)
{
    TCupsPrintService system;
    TServiceCall call;
    TPrinterLookup lookup = system.DefaultPrinter(call);
    EXPECT_FALSE(lookup.printer.has_value()) << "a service without printers";
    EXPECT_EQ(lookup.failure, QString());

    struct Step {
        const char* name;
        std::function<std::string()> change;
        QString printer;
        QString paper;  // its keyword; empty: the queue names none
        QSize points;
        QPageLayout::Orientation orientation;
    };
    const Step steps[] = {
        {"a queue on A4 made the default",
         [&] {
             const std::string added = service.AddQueue(kOffice, QStringLiteral("A4"));
             return added.empty() ? service.MakeDefault(kOffice) : added;
         },
         kOffice, kA4, kA4Points, QPageLayout::Portrait},
        {"its paper becomes Letter", [&] { return service.SetDefaultPaper(kOffice, QStringLiteral("Letter")); }, kOffice, kLetter,
         kLetterPoints, QPageLayout::Portrait},
        {"its paper becomes the roll", [&] { return service.SetDefaultPaper(kOffice, QStringLiteral("Roll55")); }, kOffice, kRoll,
         kRollPoints, QPageLayout::Portrait},
        {"it prints landscape unless told otherwise",
         [&] { return service.SetDefault(kOffice, QStringLiteral("orientation-requested-default=4")); }, kOffice, kRoll, kRollPoints,
         QPageLayout::Landscape},
        {"another queue made the default",
         [&] {
             const std::string added = service.AddQueue(QStringLiteral("Lab"), QStringLiteral("Letter"));
             return added.empty() ? service.MakeDefault(QStringLiteral("Lab")) : added;
         },
         QStringLiteral("Lab"), kLetter, kLetterPoints, QPageLayout::Portrait},
        {"the first one again", [&] { return service.MakeDefault(kOffice); }, kOffice, kRoll, kRollPoints, QPageLayout::Landscape},
        {"a queue without a driver made the default",
         [&] {
             const std::string added = service.AddQueueWithoutDriver(QStringLiteral("Raw"));
             return added.empty() ? service.MakeDefault(QStringLiteral("Raw")) : added;
         },
         QStringLiteral("Raw"), QString(), QSize(), QPageLayout::Portrait},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.change(), "") << step.name;
        lookup = system.DefaultPrinter(call);
        ASSERT_TRUE(lookup.printer) << step.name;
        const TDefaultPrinter& printer = *lookup.printer;
        EXPECT_EQ(printer.name, step.printer) << step.name;
        EXPECT_EQ(printer.orientation, step.orientation) << step.name;
        if (step.paper.isEmpty()) {
            EXPECT_FALSE(printer.paper) << step.name;
            EXPECT_TRUE(printer.papers.empty()) << step.name;
            continue;
        }
        ASSERT_TRUE(printer.paper) << step.name;
        EXPECT_EQ(printer.paper->keyword, step.paper) << step.name;
        EXPECT_EQ(printer.paper->size.sizePoints(), step.points) << step.name;
        // Every paper of the driver, by the service's name for it.
        QStringList offered;
        for (const TQueuePaper& paper : printer.papers) offered << paper.keyword;
        EXPECT_EQ(offered, (QStringList{kA4, kLetter, kRoll})) << step.name;
    }
}

TEST_F(PrintService, APrintThatTheQueueDoesNotTakeSaysSoAndAPausedQueueKeepsIt)
{
    AddDefaultQueue(kOffice, QStringLiteral("A4"));
    TSystemPrintWindow window;
    const std::string refused = "打印失败！\r\r打印机：Office\r原因：打印机不接受打印任务。";
    struct Step {
        const char* name;
        const char* command;  // on the queue before the print; none: as it is
        bool refused;
        int waiting, printed;  // the queue's jobs after it
    };
    const Step steps[] = {
        {"taking jobs", nullptr, false, 0, 1},
        {"rejecting jobs", "cupsreject", true, 0, 1},
        {"taking jobs again", "cupsaccept", false, 0, 2},
        {"paused: the job is kept", "cupsdisable", false, 1, 2},
        {"paused and rejecting", "cupsreject", true, 1, 2},
    };
    for (const Step& step : steps) {
        if (step.command) {
            ASSERT_EQ(service.Command(QString::fromLatin1(step.command), kOffice), "") << step.name;
        }
        window.recorder.Clear();
        window.frm->ActPrint->trigger();
        if (step.refused) {
            ASSERT_EQ(window.recorder.Messages().size(), 1u) << step.name;
            const TMessage& message = window.recorder.Messages().front();
            EXPECT_EQ(message.text, refused) << step.name;
            EXPECT_EQ(message.caption, "TavmeterV1.2") << step.name;
            EXPECT_EQ(message.icon, TMsgIcon::Warning) << step.name;
        } else {
            EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ": " << Messages(window.recorder);
        }
        EXPECT_TRUE(service.WaitUntilPrinted(kOffice, step.printed)) << step.name;
        EXPECT_EQ(service.WaitingJobs(kOffice), step.waiting) << step.name;
        EXPECT_EQ(service.PrintedJobs(kOffice), step.printed) << step.name;
    }
    const TPrinted printed = LastPrinted(service, kOffice);
    EXPECT_EQ(printed.points, kA4Points);
    EXPECT_TRUE(printed.report);

    // Resumed, the queue prints the job it kept.
    ASSERT_EQ(service.Command(QStringLiteral("cupsenable"), kOffice), "");
    EXPECT_TRUE(service.WaitUntilPrinted(kOffice, 3));
    EXPECT_EQ(service.WaitingJobs(kOffice), 0);

    // A queue removed between the lookup of the printer and the job.
    const QString gone = QStringLiteral("Gone");
    AddDefaultQueue(gone, QStringLiteral("A4"));
    window.cups->BeforeStep = [this, gone](TCupsPrintService::TStep step, const TServiceCall&) {
        if (step == TCupsPrintService::TStep::CreateJob) removed = service.RemoveQueue(gone);
    };
    window.recorder.Clear();
    window.frm->ActPrint->trigger();
    window.cups->BeforeStep = nullptr;
    ASSERT_EQ(removed, "");
    ASSERT_EQ(window.recorder.Messages().size(), 1u) << Messages(window.recorder);
    EXPECT_EQ(window.recorder.Messages().front().text, "打印失败！\r\r打印机：Gone\r原因：打印机已不存在。");
}

// Each paper of a list by the name the operator reads: the standard name of its size, else its
// millimetres; the borderless variant of a size marked; any two that would still read the same with
// the queue's own names for them.
TEST(QueuePapers, EachPaperInAListReadsOtherwise)
{
    struct Case {
        const char* name;
        QStringList keywords;
        QStringList names;
    };
    const Case cases[] = {
        {"sizes of their own", {kA4, kLetter, kRoll}, {"A4", "Letter / ANSI A", "55.03 x 220.13 mm"}},
        {"margins and borderless",
         {kA4, QStringLiteral("om_a-4-fullbleed_209.9x297.04mm"), kLetter, QStringLiteral("oe_letter-fullbleed_8.5x11in")},
         {"A4", "A4（无边距）", "Letter / ANSI A", "Letter / ANSI A（无边距）"}},
        {"two of one size",
         {kA4, QStringLiteral("om_small_210x297mm"), kLetter},
         {"A4（iso_a4_210x297mm）", "A4（om_small_210x297mm）", "Letter / ANSI A"}},
    };
    for (const Case& c : cases) {
        std::vector<TQueuePaper> papers;
        for (const QString& keyword : c.keywords) {
            const std::optional<TQueuePaper> paper = PaperOf(keyword.toUtf8().constData());
            ASSERT_TRUE(paper) << c.name << ": " << keyword.toStdString();
            papers.push_back(*paper);
        }
        EXPECT_EQ(PaperNames(papers), c.names) << c.name;
    }
}

TEST(PrintServiceMissing, NoPrintServiceIsNoPrinterAndTakesNoJob)
{
    // Port 1 of the loopback: nobody listens there.
    cupsSetServer("127.0.0.1:1");
    TCupsPrintService system;
    TServiceCall call;
    const TPrinterLookup lookup = system.DefaultPrinter(call);
    EXPECT_FALSE(lookup.printer.has_value());
    EXPECT_EQ(lookup.failure, QString());
    const THandOver handOver = system.Submit(TPrintJob{kOffice, QStringLiteral("/dev/null"), kTitle, kA4}, call);
    EXPECT_FALSE(handOver.taken);
    EXPECT_EQ(handOver.failure, QStringLiteral("无法连接打印服务"));
    cupsSetServer(nullptr);
}

// What the page set-up showed when it opened.
struct TShownPage {
    QString paper;  // its keyword
    bool landscape = false;
    QStringList names;     // of every paper in its list, in turn
    QStringList keywords;  // of the same papers
};

// Answers the next page set-up: notes what it shows, chooses the paper of Keyword (none: as shown)
// and landscape when asked, and closes it with OK.
class TPageSetUpAnswer {
public:
    TPageSetUpAnswer(const QString& keyword, bool chooseLandscape)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, keyword, chooseLandscape] {
            auto* dialog = qobject_cast<TPageSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            poll_.stop();
            shown = TShownPage{dialog->cbPaper->currentData().toString(), dialog->RBLandscape->isChecked(), {}, {}};
            for (int i = 0; i < dialog->cbPaper->count(); ++i) {
                shown->names << dialog->cbPaper->itemText(i);
                shown->keywords << dialog->cbPaper->itemData(i).toString();
            }
            if (!keyword.isEmpty()) {
                const int index = dialog->cbPaper->findData(keyword);
                if (index >= 0) dialog->cbPaper->setCurrentIndex(index);
                found = index >= 0;
            }
            if (chooseLandscape) dialog->RBLandscape->click();
            dialog->BtnOk->click();
        });
        poll_.start(10);
    }
    std::optional<TShownPage> shown;
    bool found = false;

private:
    QTimer poll_;
};

TEST_F(PrintService, ThePageSetUpOpensOnThePaperTheNextPrintTakes)
{
    AddDefaultQueue(kOffice, QStringLiteral("A4"));
    TSystemPrintWindow window;

    // No choice yet: the queue's own paper.
    TPageSetUpAnswer first(QString(), true);
    window.frm->ActPageSet->trigger();
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.shown->paper, kA4);
    EXPECT_FALSE(first.shown->landscape);

    // The queue's paper changes; the set-up still shows A4 landscape, and OK keeps it.
    ASSERT_EQ(service.SetDefaultPaper(kOffice, QStringLiteral("Letter")), "");
    TPageSetUpAnswer second(QString(), false);
    window.frm->ActPageSet->trigger();
    ASSERT_TRUE(second.shown);
    EXPECT_EQ(second.shown->paper, kA4);
    EXPECT_TRUE(second.shown->landscape);

    window.frm->ActPrint->trigger();
    EXPECT_TRUE(window.recorder.Messages().empty()) << Messages(window.recorder);
    ASSERT_TRUE(service.WaitUntilPrinted(kOffice, 1));
    const TPrinted printed = LastPrinted(service, kOffice);
    EXPECT_EQ(printed.points, kA4Points.transposed());
    EXPECT_TRUE(printed.report);

    // A queue without a driver names no paper: the set-up lists the report's own A4, which the next
    // print asks for, landscape chosen there too (such a queue writes no file to look at).
    const QString raw = QStringLiteral("Raw");
    ASSERT_EQ(service.AddQueueWithoutDriver(raw), "");
    ASSERT_EQ(service.MakeDefault(raw), "");
    TPageSetUpAnswer third(QString(), true);
    window.frm->ActPageSet->trigger();
    ASSERT_TRUE(third.shown);
    EXPECT_EQ(third.shown->paper, kA4);
    EXPECT_EQ(third.shown->keywords, QStringList{kA4});
    EXPECT_EQ(third.shown->names, QStringList{QStringLiteral("A4")});
    EXPECT_FALSE(third.shown->landscape);
    window.frm->ActPrint->trigger();
    EXPECT_TRUE(window.recorder.Messages().empty()) << Messages(window.recorder);
    ASSERT_TRUE(service.WaitUntilPrinted(raw, 1));
    ASSERT_EQ(service.Jobs(raw).size(), 1u);
    EXPECT_EQ(service.Jobs(raw).back().media, kA4);
}

// OK in the page set-up makes what it shows the next print's paper. A paper chosen there that the
// queue no longer offers (its driver changed) fails the print, and the set-up opens on the queue's own
// paper; OK there takes it, and from then on the queue's default is followed as it changes.
TEST_F(PrintService, OkInThePageSetUpMakesThePaperItShowsThePaperOfTheNextPrint)
{
    AddDefaultQueue(kOffice, QStringLiteral("A4"));
    TSystemPrintWindow window;
    struct Step {
        const char* name;
        std::function<std::string()> change;  // of the queue, before the step; none: as it is
        bool setUp;                           // OK in the page set-up before the print
        QString choose;                       // the paper chosen there; empty: as it opens
        QString shown;                        // what it opens on
        const char* message;                  // of the print; none: printed
        QString media;                        // the printed job asks for
        QSize points;
    };
    const Step steps[] = {
        {"OK as it opens", nullptr, true, QString(), kA4, nullptr, kA4, kA4Points},
        {"the queue's paper becomes Letter", [&] { return service.SetDefaultPaper(kOffice, QStringLiteral("Letter")); }, false,
         QString(), QString(), nullptr, kLetter, kLetterPoints},
        {"the roll chosen", nullptr, true, kRoll, kLetter, nullptr, kRoll, kRollPoints},
        {"the queue's driver no longer has the roll",
         [&] { return service.AddQueue(kOffice, QStringLiteral("A4"), TPrivatePrintService::kDriverWithMargins); }, false, QString(),
         QString(), "打印失败！\r\r打印机：Office\r原因：打印机已不提供页面设置所选的纸张（55.03 x 220.13 mm）。", QString(), QSize()},
        {"OK on the queue's own paper", nullptr, true, QString(), kA4, nullptr, kA4, kA4Points},
        {"the queue's paper becomes Letter again",
         [&] { return service.SetDefaultPaper(kOffice, QStringLiteral("Letter")); }, false, QString(), QString(), nullptr, kLetter,
         kLetterPoints},
    };
    int printed = 0;
    for (const Step& step : steps) {
        if (step.change) {
            ASSERT_EQ(step.change(), "") << step.name;
        }
        if (step.setUp) {
            TPageSetUpAnswer answer(step.choose, false);
            window.frm->ActPageSet->trigger();
            ASSERT_TRUE(answer.shown) << step.name;
            EXPECT_EQ(answer.shown->paper, step.shown) << step.name;
            EXPECT_TRUE(step.choose.isEmpty() || answer.found) << step.name;
        }
        window.recorder.Clear();
        window.frm->ActPrint->trigger();
        if (step.message) {
            ASSERT_EQ(window.recorder.Messages().size(), 1u) << step.name << ": " << Messages(window.recorder);
            EXPECT_EQ(window.recorder.Messages().front().text, step.message) << step.name;
            EXPECT_EQ(service.Jobs(kOffice).size(), std::size_t(printed)) << step.name;
            continue;
        }
        EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ": " << Messages(window.recorder);
        ASSERT_TRUE(service.WaitUntilPrinted(kOffice, ++printed)) << step.name;
        const std::vector<TPrivatePrintService::TJob> jobs = service.Jobs(kOffice);
        ASSERT_EQ(jobs.size(), std::size_t(printed)) << step.name;
        EXPECT_EQ(jobs.back().media, step.media) << step.name;
        EXPECT_EQ(LastPrinted(service, kOffice).points, step.points) << step.name;
    }
}

// The user's own default paper (lpoptions, in the service's home) is the next print's, asked for by
// the queue's name for it also where the user names it otherwise.
TEST_F(PrintService, TheUsersOwnDefaultPaperIsAskedForByTheQueuesNameForIt)
{
    AddDefaultQueue(kOffice, QStringLiteral("Letter"));
    TSystemPrintWindow window;
    struct Step {
        const char* name;
        QString option;  // the user's own, for the queue
        QString media;   // the job asks for
        QSize points;
    };
    const Step steps[] = {
        {"A4 by its common name", QStringLiteral("media=A4"), kA4, kA4Points},
        {"the roll by the queue's name", QStringLiteral("media=") + kRoll, kRoll, kRollPoints},
        {"and landscape", QStringLiteral("orientation-requested=4"), kRoll, kRollPoints.transposed()},
    };
    int printed = 0;
    for (const Step& step : steps) {
        ASSERT_EQ(service.SetUserOption(kOffice, step.option), "") << step.name;
        window.frm->ActPrint->trigger();
        EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ": " << Messages(window.recorder);
        ASSERT_TRUE(service.WaitUntilPrinted(kOffice, ++printed)) << step.name;
        EXPECT_EQ(service.Jobs(kOffice).back().media, step.media) << step.name;
        EXPECT_EQ(LastPrinted(service, kOffice).points, step.points) << step.name;
    }
}

// A roll whose driver's default is a custom size, which the service names no paper for: the report
// takes the driver's own (by the queue's name for that size where it has one), asks the queue for it,
// and the roll gets the strip on its own size. A service that stops while the driver is read is
// waited for within the bound of the lookup.
TEST_F(PrintService, TheRollsOwnCustomPaperIsTheNextPrintsPaper)
{
    const QString roll = QStringLiteral("Roll");
    const QString custom = QStringLiteral("custom_80x200mm_80x200mm");
    const QSize customPoints(227, 567);  // 226.77 x 566.93
    struct Step {
        const char* name;
        QString pageSize;  // of the driver, set up as its default
        QString media;     // the job asks for
        QSize points;
        QString shown;  // the name the set-up gives it
    };
    const Step steps[] = {
        {"55 mm, a size the driver names Roll55", QStringLiteral("Custom.55x220mm"), kRoll, kRollPoints,
         QStringLiteral("55.03 x 220.13 mm")},
        {"80 mm, a size of its own", QStringLiteral("Custom.80x200mm"), custom, customPoints, QStringLiteral("80 x 200 mm")},
    };
    AddDefaultQueue(roll, QStringLiteral("A4"));
    int printed = 0;
    for (const Step& step : steps) {
        ASSERT_EQ(service.SetDefaultPaper(roll, step.pageSize), "") << step.name;
        TSystemPrintWindow window;  // a session of its own, without a choice
        TServiceCall call;
        const TPrinterLookup lookup = TCupsPrintService().DefaultPrinter(call);
        ASSERT_TRUE(lookup.printer && lookup.printer->paper) << step.name;
        EXPECT_EQ(lookup.printer->paper->keyword, step.media) << step.name;
        EXPECT_TRUE(lookup.printer->Offered(step.media)) << step.name;

        std::optional<TReportVariant> previewed;
        WhenPreviewShows(window.commands, [&previewed](TFrmPreview& preview) {
            previewed = preview.Report()->Variant();
            preview.close();
        });
        window.frm->ActPrintView->trigger();
        EXPECT_EQ(previewed, std::optional(TReportVariant::NarrowPortrait)) << step.name;
        window.frm->ActPrint->trigger();
        EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ": " << Messages(window.recorder);
        ASSERT_TRUE(service.WaitUntilPrinted(roll, ++printed)) << step.name;
        EXPECT_EQ(service.Jobs(roll).back().media, step.media) << step.name;
        const TPrinted on = LastPrinted(service, roll);
        EXPECT_EQ(on.points, step.points) << step.name;
        EXPECT_TRUE(on.report) << step.name;

        // The set-up opens on it; landscape chosen there is printed on it.
        TPageSetUpAnswer answer(QString(), true);
        window.frm->ActPageSet->trigger();
        ASSERT_TRUE(answer.shown) << step.name;
        EXPECT_EQ(answer.shown->paper, step.media) << step.name;
        EXPECT_EQ(answer.shown->names.value(answer.shown->keywords.indexOf(step.media)), step.shown) << step.name;
        window.frm->ActPrint->trigger();
        EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ": " << Messages(window.recorder);
        ASSERT_TRUE(service.WaitUntilPrinted(roll, ++printed)) << step.name;
        EXPECT_EQ(service.Jobs(roll).back().media, step.media) << step.name;
        EXPECT_EQ(LastPrinted(service, roll).points, step.points.transposed()) << step.name;
    }

    // The service stops as the driver is read: the window says so at the lookup's bound.
    TSystemPrintWindow window;
    // The step is taken away only once the lookup has left it.
    auto stopped = std::make_shared<std::atomic<bool>>(false), left = std::make_shared<std::atomic<bool>>(false);
    window.cups->BeforeStep = [this, stopped, left](TCupsPrintService::TStep step, const TServiceCall&) {
        if (step == TCupsPrintService::TStep::ReadDriver && !stopped->exchange(true)) service.Freeze();
        *left = true;
    };
    window.frm->ActPrint->trigger();
    for (int waited = 0; !*left && waited < 600; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    window.cups->BeforeStep = nullptr;
    service.Thaw();
    ASSERT_TRUE(*stopped);
    ASSERT_EQ(window.recorder.Messages().size(), 1u) << Messages(window.recorder);
    EXPECT_EQ(window.recorder.Messages().front().text,
              "没有取得打印机，不能打印报告！\r\r原因：打印服务在5秒内没有应答。\r\r请检查打印服务，或用“打印预览”查看报告。");
    EXPECT_EQ(service.Jobs(roll).size(), std::size_t(printed));
}

// On cups-filters' driver every size comes with margins and borderless: the set-up names each
// paper once, and the borderless one chosen there is the one the job asks for.
TEST_F(PrintService, EveryPaperOfTheQueueHasANameOfItsOwn)
{
    const QString margins = QStringLiteral("Margins");
    const QString borderlessA4 = QStringLiteral("om_a-4-fullbleed_209.9x297.04mm");
    AddDefaultQueue(margins, QStringLiteral("A4"), TPrivatePrintService::kDriverWithMargins);
    TSystemPrintWindow window;
    TPageSetUpAnswer answer(borderlessA4, false);
    window.frm->ActPageSet->trigger();
    ASSERT_TRUE(answer.shown);
    ASSERT_TRUE(answer.found);
    const QStringList& names = answer.shown->names;
    EXPECT_GT(names.size(), 2);
    for (const QString& name : names) EXPECT_EQ(names.count(name), 1) << name.toStdString();
    EXPECT_EQ(names.value(answer.shown->keywords.indexOf(kA4)), QStringLiteral("A4"));
    EXPECT_EQ(names.value(answer.shown->keywords.indexOf(borderlessA4)), QStringLiteral("A4（无边距）"));

    window.frm->ActPrint->trigger();
    EXPECT_TRUE(window.recorder.Messages().empty()) << Messages(window.recorder);
    ASSERT_TRUE(service.WaitUntilPrinted(margins, 1));
    EXPECT_EQ(service.Jobs(margins).back().media, borderlessA4);
    EXPECT_EQ(LastPrinted(service, margins).points, kA4Points);
}

// On a printer with margins (the driver cups-filters brings), the paper chosen in the page set-up is
// the paper of the next print: the job asks the queue for it, the printer is told it, and the page
// is of its size; the strip's job on a roll asks for the roll by the queue's name for it.
TEST_F(PrintService, ThePaperOfTheNextPrintIsThePaperTheQueueAndThePrinterGet)
{
    const QString margins = QStringLiteral("Margins");
    AddDefaultQueue(margins, QStringLiteral("A4"), TPrivatePrintService::kDriverWithMargins);
    TSystemPrintWindow window;
    struct Step {
        const char* name;
        QString choose;  // in the page set-up; empty: no set-up
        QString shown;   // what the set-up opens on
        QString media;   // the job asks for
        QByteArray told; // the printer is told
        QSize points;
    };
    const Step steps[] = {
        {"the queue's own A4", QString(), QString(), kA4, "@PJL SET PAPER=A4", kA4Points},
        {"Letter chosen", kLetter, kA4, kLetter, "@PJL SET PAPER=LETTER", kLetterPoints},
        {"Letter again", QString(), QString(), kLetter, "@PJL SET PAPER=LETTER", kLetterPoints},
        {"the set-up opens on Letter, A4 chosen", kA4, kLetter, kA4, "@PJL SET PAPER=A4", kA4Points},
    };
    int printed = 0;
    QSet<QString> names;
    for (const Step& step : steps) {
        if (!step.choose.isEmpty()) {
            TPageSetUpAnswer answer(step.choose, false);
            window.frm->ActPageSet->trigger();
            ASSERT_TRUE(answer.shown) << step.name;
            EXPECT_EQ(answer.shown->paper, step.shown) << step.name;
            EXPECT_TRUE(answer.found) << step.name;
        }
        window.frm->ActPrint->trigger();
        EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ": " << Messages(window.recorder);
        ASSERT_TRUE(service.WaitUntilPrinted(margins, ++printed)) << step.name;
        const std::vector<TPrivatePrintService::TJob> jobs = service.Jobs(margins);
        ASSERT_EQ(jobs.size(), std::size_t(printed)) << step.name;
        EXPECT_EQ(jobs.back().media, step.media) << step.name;
        EXPECT_TRUE(IsReportJobName(jobs.back().name)) << step.name << ": " << jobs.back().name.toStdString();
        names.insert(jobs.back().name);
        EXPECT_EQ(jobs.back().state, kCompleted) << step.name;
        EXPECT_TRUE(PrintedBytes(service, margins).contains(step.told)) << step.name;
        const TPrinted on = LastPrinted(service, margins);
        EXPECT_EQ(on.points, step.points) << step.name;
        EXPECT_TRUE(on.report) << step.name;
    }
    EXPECT_EQ(names.size(), printed) << "each job is marked as its own";

    // A roll: the strip, asked for by the queue's own name for its size.
    const QString roll = QStringLiteral("Roll");
    AddDefaultQueue(roll, QStringLiteral("Roll55"));
    window.frm->ActPrint->trigger();
    EXPECT_TRUE(window.recorder.Messages().empty()) << Messages(window.recorder);
    ASSERT_TRUE(service.WaitUntilPrinted(roll, 1));
    const std::vector<TPrivatePrintService::TJob> jobs = service.Jobs(roll);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.back().media, kRoll);
    const TPrinted on = LastPrinted(service, roll);
    EXPECT_EQ(on.points, kRollPoints);
    EXPECT_TRUE(on.report);
}

// What the window did a second into a wait: whether it still ran its events, the progress window's
// tip, and whether the main window repainted when asked. Presses Cancel there when asked.
class TWaitProbe : public QObject {
public:
    TWaitProbe(QWidget* main, bool cancel) : main_(main)
    {
        main->installEventFilter(this);
        QTimer::singleShot(1000, this, [this, cancel] {
            answered = waiting;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* process = qobject_cast<TFrmProcess*>(top);
                if (!process || !process->isVisible()) continue;
                tip = process->lblTip->text();
                paints = 0;
                main_->repaint();
                repainted = paints > 0;
                if (cancel) process->BtnCancel->click();
            }
        });
    }
    bool waiting = true;
    bool answered = false;
    bool repainted = false;
    QString tip;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget* main_;
    int paints = 0;
};

TEST_F(PrintService, AServiceThatDoesNotAnswerNeverFreezesTheWindow)
{
    AddDefaultQueue(kOffice, QStringLiteral("A4"));
    TSystemPrintWindow window;
    window.frm->show();
    std::optional<TReportVariant> previewed;
    const QString lookingUp = QStringLiteral("正在查询打印机，请稍候...");
    struct Step {
        const char* name;
        QAction* action;
        const char* message;
    };
    const Step steps[] = {
        {"print", window.frm->ActPrint,
         "没有取得打印机，不能打印报告！\r\r原因：打印服务在5秒内没有应答。\r\r请检查打印服务，或用“打印预览”查看报告。"},
        {"preview", window.frm->ActPrintView, "没有取得打印机的纸张，报告按A4纵向预览。\r\r原因：打印服务在5秒内没有应答。"},
        {"page set-up", window.frm->ActPageSet, "页面设置出错！\r\r原因：打印服务在5秒内没有应答。"},
    };
    service.Freeze();
    for (const Step& step : steps) {
        window.recorder.Clear();
        if (step.action == window.frm->ActPrintView)
            WhenPreviewShows(window.commands, [&previewed](TFrmPreview& preview) {
                previewed = preview.Report()->Variant();
                preview.close();
            });
        TWaitProbe probe(window.frm.get(), false);
        step.action->trigger();
        probe.waiting = false;
        EXPECT_TRUE(probe.answered) << step.name;
        EXPECT_TRUE(probe.repainted) << step.name;
        EXPECT_EQ(probe.tip, lookingUp) << step.name;
        ASSERT_EQ(window.recorder.Messages().size(), 1u) << step.name << ": " << Messages(window.recorder);
        EXPECT_EQ(window.recorder.Messages().front().text, step.message) << step.name;
    }
    EXPECT_EQ(previewed, std::optional(TReportVariant::A4Portrait));  // the preview still shows, on A4

    // The service answers again: the next print works, and it is the only job.
    service.Thaw();
    window.recorder.Clear();
    window.frm->ActPrint->trigger();
    EXPECT_TRUE(window.recorder.Messages().empty()) << Messages(window.recorder);
    EXPECT_TRUE(service.WaitUntilPrinted(kOffice, 1));
    EXPECT_EQ(service.Jobs(kOffice).size(), 1u);
}

// The service stops in the middle of a hand-over, or the program gives up on it once the report is
// sent. Before the job is released, the print has failed and never prints: the job is held, and
// cancelled once the service answers again. Stopped just as the release goes out, the job may print
// after all, and the operator is told so.
TEST_F(PrintService, AJobGivenUpOnNeverPrintsLater)
{
    AddDefaultQueue(kOffice, QStringLiteral("A4"));
    TSystemPrintWindow window;
    struct Step {
        const char* name;
        TCupsPrintService::TStep at;
        bool stop;  // else the hand-over waits there until the program has given up on it
        const char* message;
        bool printsLater;
    };
    const char* const failed = "打印失败！\r\r打印机：Office\r原因：打印服务在10秒内没有应答，报告没有打印。";
    const Step steps[] = {
        {"stopped as the job is made", TCupsPrintService::TStep::CreateJob, true, failed, false},
        {"stopped as the report is sent", TCupsPrintService::TStep::SendDocument, true, failed, false},
        {"given up on once the report is sent", TCupsPrintService::TStep::ReleaseJob, false, failed, false},
        {"stopped as the job is released", TCupsPrintService::TStep::ReleaseJob, true,
         "打印服务没有应答！\r\r打印机：Office\r报告已交给打印服务，可能在打印服务恢复后打印。", true},
    };
    int printed = 0, givenUp = 0;
    for (const Step& step : steps) {
        window.recorder.Clear();
        // The hand-over given up on may still be in the step when the print has ended: the step is
        // taken away only once it has been left.
        auto stopped = std::make_shared<std::atomic<bool>>(false), left = std::make_shared<std::atomic<bool>>(false);
        window.cups->BeforeStep = [this, stopped, left, step](TCupsPrintService::TStep now, const TServiceCall& call) {
            if (now != step.at || stopped->exchange(true)) return;
            if (step.stop) service.Freeze();
            for (int waited = 0; !step.stop && !call.Abandoned() && waited < 600; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            *left = true;
        };
        window.frm->ActPrint->trigger();
        for (int waited = 0; !*left && waited < 600; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window.cups->BeforeStep = nullptr;
        ASSERT_TRUE(*stopped) << step.name;
        ASSERT_EQ(window.recorder.Messages().size(), 1u) << step.name << ": " << Messages(window.recorder);
        EXPECT_EQ(window.recorder.Messages().front().text, step.message) << step.name;

        // Silent a while longer, the service makes a job it wakes up to only once the program has
        // stopped waiting for its answer.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        service.Thaw();
        if (step.printsLater) {
            EXPECT_TRUE(service.WaitUntilPrinted(kOffice, ++printed)) << step.name;
            continue;
        }
        // The service takes what was under way when it stopped, and the program cancels the held job
        // it gave up on, also one the service made only after the program had stopped waiting for
        // its number: nothing more is printed, and no job is left that could print.
        EXPECT_TRUE(WaitUntilCancelled(service, kOffice, ++givenUp)) << step.name;
        for (int second = 0; second < 3; ++second) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            EXPECT_EQ(service.PrintedJobs(kOffice), printed) << step.name;
        }
        const std::vector<TPrivatePrintService::TJob> jobs = service.Jobs(kOffice);
        EXPECT_EQ(jobs.size(), std::size_t(printed + givenUp)) << step.name << ": a job for each print";
        for (const TPrivatePrintService::TJob& job : jobs)
            EXPECT_TRUE(job.state == kCancelled || job.state == kCompleted) << step.name << ": job " << job.id << " in state " << job.state;
    }
}

// The state the service holds of job Id of Queue; 0 when it holds no such job.
int StateOf(const TPrivatePrintService& service, const QString& queue, int id)
{
    for (const TPrivatePrintService::TJob& job : service.Jobs(queue))
        if (job.id == id) return job.state;
    return 0;
}

// A job left held for good by an earlier run (one that ended before it could cancel a job it gave up
// on) is cancelled at the next lookup of the printer once held for a minute: no hand-over holds a job
// that long. A younger one may be a hand-over under way, and jobs of other users, or without the
// program's mark, are not the program's to cancel.
TEST_F(PrintService, AJobLeftHeldIsCancelledAtTheNextLookupOnceHeldForAMinute)
{
    AddDefaultQueue(kOffice, QStringLiteral("A4"));
    struct Left {
        const char* name;
        QString job;
        QString user;  // empty: the program's own
        bool cancelledOnceOld;
        int id = 0;
    };
    Left left[] = {
        {"the program's, from an earlier run", QStringLiteral("预览试验报告 #TAV-0123456789ab"), QString(), true},
        {"another user's", QStringLiteral("预览试验报告 #TAV-00000000beef"), QStringLiteral("tav-other"), false},
        {"without the mark", kTitle, QString(), false},
        {"with a mark cut short", QStringLiteral("预览试验报告 #TAV-0123"), QString(), false},
    };
    for (Left& job : left) ASSERT_EQ(service.HoldJob(kOffice, job.job, job.user, &job.id), "") << job.name;
    const auto made = std::chrono::steady_clock::now();
    TCupsPrintService system;
    const auto lookUp = [&system] {
        TServiceCall call;
        return system.DefaultPrinter(call);
    };

    ASSERT_TRUE(lookUp().printer);
    for (const Left& job : left) EXPECT_EQ(StateOf(service, kOffice, job.id), kHeld) << job.name << ", held for less than a minute";

    std::this_thread::sleep_until(made + std::chrono::seconds(62));
    int young = 0;
    ASSERT_EQ(service.HoldJob(kOffice, QStringLiteral("预览试验报告 #TAV-fedcba987654"), QString(), &young), "");
    ASSERT_TRUE(lookUp().printer);
    for (const Left& job : left)
        EXPECT_EQ(StateOf(service, kOffice, job.id), job.cancelledOnceOld ? kCancelled : kHeld) << job.name << ", held for a minute";
    EXPECT_EQ(StateOf(service, kOffice, young), kHeld) << "the program's, held for less than a minute";
}

// Where no printer can be had as the default, the operator is told why: no printer is installed at
// all (as ever), or printers are and none of them is the default, with the reason the service's
// client gives (none is the default, or the queue PRINTER or the user's lpoptions names is not there).
// The preview shows A4 portrait then.
TEST_F(PrintService, WhyNoDefaultPrinterCanBeHad)
{
    TSystemPrintWindow window;
    window.commands->DlgPrinterSetup = [](const TDefaultPrinter&, const TReportSheet&, QWidget*) { return std::optional<TReportSheet>(); };
    // The user's own options are the test's, never a real user's.
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const TScopedEnv homeVariable("HOME", home.path().toStdString());
    TScopedEnv printerVariable("PRINTER", std::nullopt);
    const TScopedEnv lpdestVariable("LPDEST", std::nullopt);
    const QString lpoptions = home.filePath(QStringLiteral(".cups/lpoptions"));
    const auto writeLpoptions = [&lpoptions](const QByteArray& text) -> std::string {
        QDir().mkpath(QFileInfo(lpoptions).path());
        QFile file(lpoptions);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() ? "" : "cannot write lpoptions";
    };

    // The messages of print, page set-up and preview.
    using TMessages = std::array<std::string, 3>;
    const TMessages noPrinter = {"没有安装打印机，不能打印报告！\r\r请先安装打印机，或用“打印预览”查看报告。", "页面设置出错！\r\r原因：没有安装打印机。", ""};
    const auto noDefault = [](const std::string& reason) {
        return TMessages{"没有默认打印机，不能打印报告！\r\r原因：" + reason + "。\r\r请设定默认打印机，或用“打印预览”查看报告。",
                         "页面设置出错！\r\r原因：没有默认打印机（" + reason + "）。",
                         "没有取得打印机的纸张，报告按A4纵向预览。\r\r原因：没有默认打印机（" + reason + "）。"};
    };
    struct Step {
        const char* name;
        std::function<std::string()> change;
        TMessages messages;  // empty: none
        int printed;         // jobs the queue has printed after it
    };
    const Step steps[] = {
        {"no printer installed", [] { return std::string(); }, noPrinter, 0},
        {"PRINTER names a queue, and no printer is installed",
         [&] {
             printerVariable.Set("Gone");
             return std::string();
         },
         noPrinter, 0},
        {"a printer installed, none the default",
         [&] {
             printerVariable.Set(std::nullopt);
             return service.AddQueue(kOffice, QStringLiteral("A4"));
         },
         noDefault("No default destination"), 0},
        {"PRINTER names the queue",
         [&] {
             printerVariable.Set(kOffice.toStdString());
             return std::string();
         },
         TMessages{}, 1},
        {"PRINTER names a queue that is not there, beside the service's default",
         [&] {
             printerVariable.Set("Gone");
             return service.MakeDefault(kOffice);
         },
         noDefault("PRINTER environment variable names default destination that does not exist"), 1},
        {"the user's lpoptions names a queue that is not there",
         [&] {
             printerVariable.Set(std::nullopt);
             return writeLpoptions("Default Gone\n");
         },
         noDefault("~/.cups/lpoptions file names default destination that does not exist"), 1},
        {"the user's lpoptions names the queue", [&] { return writeLpoptions("Default Office\n"); }, TMessages{}, 2},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.change(), "") << step.name;
        QAction* const actions[] = {window.frm->ActPrint, window.frm->ActPageSet, window.frm->ActPrintView};
        for (std::size_t i = 0; i < std::size(actions); ++i) {
            window.recorder.Clear();
            std::optional<TReportVariant> previewed;
            if (actions[i] == window.frm->ActPrintView)
                WhenPreviewShows(window.commands, [&previewed](TFrmPreview& preview) {
                    previewed = preview.Report()->Variant();
                    preview.close();
                });
            actions[i]->trigger();
            if (step.messages[i].empty()) {
                EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ", " << i << ": " << Messages(window.recorder);
            } else {
                ASSERT_EQ(window.recorder.Messages().size(), 1u) << step.name << ", " << i << ": " << Messages(window.recorder);
                EXPECT_EQ(window.recorder.Messages().front().text, step.messages[i]) << step.name << ", " << i;
            }
            if (actions[i] == window.frm->ActPrintView) {
                EXPECT_EQ(previewed, std::optional(TReportVariant::A4Portrait)) << step.name;
            }
        }
        EXPECT_TRUE(service.WaitUntilPrinted(kOffice, step.printed)) << step.name;
        EXPECT_EQ(service.PrintedJobs(kOffice), step.printed) << step.name;
    }
}

// A service that dies during a request (killed, or crashed) has gone away, and the operator is told
// so, never in the words of an earlier request's answer: during the lookup of the printer, and at
// each step of a hand-over.
TEST(PrintServiceGoesAway, TheOperatorIsToldTheServiceWentAway)
{
    const std::string missing = TPrivatePrintService::Missing();
    if (!missing.empty()) GTEST_SKIP() << "No private print service: " << missing;
    const std::string lookupFailed =
        "没有取得打印机，不能打印报告！\r\r原因：打印服务中途断开了连接。\r\r请检查打印服务，或用“打印预览”查看报告。";
    const std::string handOverFailed = "打印失败！\r\r打印机：Office\r原因：打印服务中途断开了连接。";
    struct Step {
        const char* name;
        std::optional<TCupsPrintService::TStep> at;  // none: the lookup of the printer
        const std::string& message;
    };
    const Step steps[] = {
        {"the lookup of the printer", std::nullopt, lookupFailed},
        {"as the job is made", TCupsPrintService::TStep::CreateJob, handOverFailed},
        {"as the report is sent", TCupsPrintService::TStep::SendDocument, handOverFailed},
        {"as the job is released", TCupsPrintService::TStep::ReleaseJob, handOverFailed},
    };
    for (const Step& step : steps) {
        TPrivatePrintService service;
        ASSERT_EQ(service.Start(), "") << step.name;
        ASSERT_EQ(service.AddQueue(kOffice, QStringLiteral("A4")), "") << step.name;
        ASSERT_EQ(service.MakeDefault(kOffice), "") << step.name;
        TSystemPrintWindow window;
        // Stopped where the request waits, the service is killed a moment later.
        std::atomic<bool> frozen = false;
        const auto freeze = [&service, &frozen] {
            service.Freeze();
            frozen = true;
        };
        std::thread killer([&service, &frozen] {
            for (int waited = 0; !frozen && waited < 600; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            service.Kill();
        });
        if (step.at)
            window.cups->BeforeStep = [&freeze, at = *step.at](TCupsPrintService::TStep now, const TServiceCall&) {
                if (now == at) freeze();
            };
        else
            freeze();
        window.frm->ActPrint->trigger();
        killer.join();
        window.cups->BeforeStep = nullptr;
        ASSERT_TRUE(frozen) << step.name;
        ASSERT_EQ(window.recorder.Messages().size(), 1u) << step.name << ": " << Messages(window.recorder);
        EXPECT_EQ(window.recorder.Messages().front().text, step.message) << step.name;
    }
}

}  // namespace
