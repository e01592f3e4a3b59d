// The system's print service as the program meets it, played by a cupsd of the test's own: the default
// printer and its queue's paper as the program reads them, what the print command does with a queue
// that takes, refuses or keeps its job, and the page set-up of such a queue.
#include <QAction>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "PdfTools.h"
#include "PrivatePrintService.h"
#include "ReportFixture.h"

void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }

namespace {

const QString kOffice = QStringLiteral("Office");
const char* const kPrintFailed = "打印失败！\r\r请检查打印机是否正常。";

// Page sizes in whole points, as the papers of the service's driver give them.
const QSize kA4Points(595, 842), kLetterPoints(612, 792), kRollPoints(156, 624);

class PrintService : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = TPrivatePrintService::Missing();
        if (!missing.empty()) GTEST_SKIP() << "No private print service: " << missing;
        ASSERT_EQ(service.Start(), "");
    }
    TPrivatePrintService service;
};

// A main window with a test loaded, printing through the system's print service (the private one).
struct TSystemPrintWindow : TReportWindow {
    TSystemPrintWindow()
    {
        Load(TReportTestKind::MetalCloseOpen);
        commands->Printer().SetInfo(std::make_unique<TSystemPrinterInfo>());
        commands->Printer().SetSource(TReportPrinter::SystemJob);
    }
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

TEST_F(PrintService, TheDefaultPrinterAndItsQueuesPaperAsTheProgramReadsThem)
{
    const TSystemPrinterInfo system;
    EXPECT_FALSE(system.DefaultPrinter().has_value()) << "a service without printers";

    struct Step {
        const char* name;
        std::function<std::string()> change;
        QString printer;
        QSize points;
    };
    const Step steps[] = {
        {"a queue on A4 made the default",
         [&] {
             const std::string added = service.AddQueue(kOffice, QStringLiteral("A4"));
             return added.empty() ? service.MakeDefault(kOffice) : added;
         },
         kOffice, kA4Points},
        {"its paper becomes Letter", [&] { return service.SetDefaultPaper(kOffice, QStringLiteral("Letter")); }, kOffice, kLetterPoints},
        {"its paper becomes the roll", [&] { return service.SetDefaultPaper(kOffice, QStringLiteral("Roll55")); }, kOffice, kRollPoints},
        {"another queue made the default",
         [&] {
             const std::string added = service.AddQueue(QStringLiteral("Lab"), QStringLiteral("Letter"));
             return added.empty() ? service.MakeDefault(QStringLiteral("Lab")) : added;
         },
         QStringLiteral("Lab"), kLetterPoints},
        {"the first one again", [&] { return service.MakeDefault(kOffice); }, kOffice, kRollPoints},
        // The report's own paper stands in for the paper a queue does not name.
        {"a queue without a driver made the default",
         [&] {
             const std::string added = service.AddQueueWithoutDriver(QStringLiteral("Raw"));
             return added.empty() ? service.MakeDefault(QStringLiteral("Raw")) : added;
         },
         QStringLiteral("Raw"), kA4Points},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.change(), "") << step.name;
        const std::optional<TDefaultPrinter> printer = system.DefaultPrinter();
        ASSERT_TRUE(printer) << step.name;
        EXPECT_EQ(printer->name, step.printer) << step.name;
        EXPECT_EQ(printer->pageSize.sizePoints(), step.points) << step.name;
        EXPECT_EQ(printer->orientation, QPageLayout::Portrait) << step.name;  // a queue's orientation is not read
    }
}

TEST_F(PrintService, APrintThatTheQueueDoesNotTakeSaysSoAndAPausedQueueKeepsIt)
{
    ASSERT_EQ(service.AddQueue(kOffice, QStringLiteral("A4")), "");
    ASSERT_EQ(service.MakeDefault(kOffice), "");
    TSystemPrintWindow window;
    struct Step {
        const char* name;
        const char* command;  // on the queue before the print; none: as it is
        const char* message;  // none: the print is taken
        int waiting, printed;  // the queue's jobs after it
    };
    const Step steps[] = {
        {"taking jobs", nullptr, nullptr, 0, 1},
        {"rejecting jobs", "cupsreject", kPrintFailed, 0, 1},
        {"taking jobs again", "cupsaccept", nullptr, 0, 2},
        {"paused: the job is kept", "cupsdisable", nullptr, 1, 2},
        {"paused and rejecting", "cupsreject", kPrintFailed, 1, 2},
    };
    for (const Step& step : steps) {
        if (step.command) {
            ASSERT_EQ(service.Command(QString::fromLatin1(step.command), kOffice), "") << step.name;
        }
        window.recorder.Clear();
        window.frm->ActPrint->trigger();
        if (step.message) {
            ASSERT_EQ(window.recorder.Messages().size(), 1u) << step.name;
            const TMessage& message = window.recorder.Messages().front();
            EXPECT_EQ(message.text, step.message) << step.name;
            EXPECT_EQ(message.caption, "TavmeterV1.2") << step.name;
            EXPECT_EQ(message.icon, TMsgIcon::Warning) << step.name;
        } else {
            EXPECT_TRUE(window.recorder.Messages().empty()) << step.name << ": " << window.recorder.Messages().front().text;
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
}

// What the page set-up showed when it opened.
struct TShownPage {
    QPageSize paper;
    bool landscape = false;
};

// Answers the next page set-up of the queue: notes what it shows, chooses landscape when asked, and
// closes it with OK.
class TPageSetUpAnswer {
public:
    explicit TPageSetUpAnswer(bool chooseLandscape)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, chooseLandscape] {
            auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            poll_.stop();
            const auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
            if (paper && landscape) {
                shown = TShownPage{paper->currentData().value<QPageSize>(), landscape->isChecked()};
                if (chooseLandscape) landscape->click();
            }
            dialog->accept();
        });
        poll_.start(10);
    }
    std::optional<TShownPage> shown;

private:
    QTimer poll_;
};

TEST_F(PrintService, ThePageSetUpOpensOnThePaperTheNextPrintTakes)
{
    ASSERT_EQ(service.AddQueue(kOffice, QStringLiteral("A4")), "");
    ASSERT_EQ(service.MakeDefault(kOffice), "");
    TSystemPrintWindow window;

    // No choice yet: the queue's own paper.
    TPageSetUpAnswer first(true);
    window.frm->ActPageSet->trigger();
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.shown->paper.sizePoints(), kA4Points);
    EXPECT_FALSE(first.shown->landscape);

    // The queue's paper changes; the set-up still shows A4 landscape, and OK keeps it.
    ASSERT_EQ(service.SetDefaultPaper(kOffice, QStringLiteral("Letter")), "");
    TPageSetUpAnswer second(false);
    window.frm->ActPageSet->trigger();
    ASSERT_TRUE(second.shown);
    EXPECT_EQ(second.shown->paper.sizePoints(), kA4Points);
    EXPECT_TRUE(second.shown->landscape);

    window.frm->ActPrint->trigger();
    EXPECT_TRUE(window.recorder.Messages().empty());
    ASSERT_TRUE(service.WaitUntilPrinted(kOffice, 1));
    const TPrinted printed = LastPrinted(service, kOffice);
    EXPECT_EQ(printed.points, kA4Points.transposed());
    EXPECT_TRUE(printed.report);
}

}  // namespace
