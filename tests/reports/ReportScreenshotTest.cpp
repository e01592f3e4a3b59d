// Renders the report of a loaded test in each page layout, as printed (black) and as previewed
// (colour), the preview window and the page set-up, to PNG files under the build folder for a
// reviewer to look at. The windows are checked for what they must show: texts whole, no control over
// another, nothing outside the window, the window within the screen.
#include <QDir>
#include <QImage>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include "LayoutChecks.h"
#include "ReportFixture.h"
#include "platform/report/TPageSetupDialog.h"
#include "platform/report/TReportPreview.h"
#include "reports/UDlgMainReport.h"
#include "reports/UDlgPreview.h"
#include "reports/UReportChart.h"
#include "reports/UReportFill.h"
#include "ui/UChartPanel.h"
#include "ui/UProcess.h"

#ifndef TAV_SCREENSHOT_DIR
#error "TAV_SCREENSHOT_DIR names the folder for the pictures"
#endif

// Writes PNG pictures of a report and of three windows into the folder named by
// TAV_SCREENSHOT_DIR; the build stops if that name is not defined. Each slot builds its own
// fixture window or dialog, so the slots share nothing but that folder, and each slot creates it
// before writing. The report pictures come from rendering the first page of a filled report. The
// window pictures come from grabbing each widget once it is exposed, and are checked with
// LayoutFaults and ScreenFitFaults, with every fault collected and reported together at the end.
// Modal windows are reached from a callback or timer set up before the action that opens them is
// triggered, because that action only returns once the window is gone.
class ReportScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    // Gives eight files, Report-<layout>-print.png and Report-<layout>-preview.png for each of the
    // four layouts, all from one loaded test.
    void rendersEveryLayout()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen, 5);
        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        // mkpath also returns true when the folder already exists, so a rerun into the same folder
        // passes here.
        QVERIFY(QDir().mkpath(dir));
        struct TLayout {
            const char* name;
            QPageSize::PageSizeId paper;
            QPageLayout::Orientation orientation;
        };
        // The two Strip layouts use Letter paper; the layout name only ends up in the file name.
        for (const TLayout& layout : {TLayout{"A4Portrait", QPageSize::A4, QPageLayout::Portrait},
                                      TLayout{"A4Landscape", QPageSize::A4, QPageLayout::Landscape},
                                      TLayout{"StripPortrait", QPageSize::Letter, QPageLayout::Portrait},
                                      TLayout{"StripLandscape", QPageSize::Letter, QPageLayout::Landscape}}) {
            // One sheet serves both passes of a layout; FillReportTexts gets its address, and the
            // sheet lives until both passes are done.
            const TReportSheet sheet{TQueuePaper{QStringLiteral("any"), QPageSize(layout.paper)}, layout.orientation};
            for (const bool print : {true, false}) {
                // A new report for each pass, so nothing filled for print carries over into the
                // preview pass.
                TQrpMain report;
                FillReportTexts(*window.frm, report, print ? 15 : 0, 0, print ? TQrpMain::kModePrint : TQrpMain::kModePreview,
                                &sheet);
                DrawReportChart(*window.frm->ChartPanel(), report, print ? kReportChartPrint : kReportChartPreview);
                // Only page 1 is pictured; the second argument is 150 for A4 and 300 for the
                // Letter layouts.
                const QImage page = report.Report().RenderPage(1, layout.paper == QPageSize::A4 ? 150 : 300);
                const QString file = QStringLiteral("%1/Report-%2-%3.png").arg(dir, QString::fromLatin1(layout.name),
                                                                                print ? QStringLiteral("print") : QStringLiteral("preview"));
                QVERIFY(page.save(file));
                qInfo("picture: %s", qPrintable(file));
            }
        }
        // Checked once after all eight renders: no pass may have raised a message through the
        // window's recorder.
        QVERIFY(window.recorder.Messages().empty());
    }

    void rendersThePreviewWindow()
    {
        TReportWindow window;
        window.Load(TReportTestKind::ResistorClose, 5);
        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(dir));
        QStringList saved, faults;
        // The callback runs while the preview is shown, from inside the trigger below. A failing
        // QVERIFY in it only returns from the lambda, which is why the test looks at
        // currentTestFailed once the trigger returns.
        WhenPreviewShows(window.commands, [&](TFrmPreview& preview) {
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            for (QAction* zoom : {preview.tb100, preview.tbZToFit, preview.tbZToWidth}) {
                zoom->trigger();
                // Handles the events the zoom caused before the grab, so the picture shows the
                // zoom just chosen.
                QCoreApplication::processEvents();
                const QString file = QStringLiteral("%1/Preview-%2.png").arg(dir, zoom->objectName());
                // Saves are only counted here; the count of three is checked once the preview has
                // closed.
                if (preview.grab().save(file)) saved << file;
                faults << LayoutFaults(preview) + ScreenFitFaults(preview);
            }
            // Closing the preview is what lets the print-view trigger return.
            preview.close();
        });
        window.frm->ActPrintView->trigger();  // returns once the preview has closed
        // Leaves the test when a check inside the callback failed, since that failure only ended
        // the lambda.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(saved.size(), 3);
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        for (const QString& file : saved) qInfo("picture: %s", qPrintable(file));
    }

    // Opens the page set-up on a printer with seven papers, on the custom paper in landscape. It
    // then checks the window and that each paper name fits its combo box.
    void rendersThePageSetUp()
    {
        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(dir));
        // A queue of many papers, some with long names, opened on the roll, landscape.
        TDefaultPrinter printer{QStringLiteral("Office-Laser-2nd-Floor"), {}, std::nullopt, QPageLayout::Portrait};
        // The custom 55.03 x 220.13 mm size is the fifth entry, index 4, and the dialog is opened
        // on it below.
        for (const QPageSize& paper : {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal),
                                       QPageSize(QPageSize::EnvelopeC5), QPageSize(QSizeF(55.03, 220.13), QPageSize::Millimeter)})
            printer.papers.push_back({paper.key(), paper});
        // A driver's borderless A4, and a second Letter by another name of the queue's: the longest
        // names the list gives.
        printer.papers.push_back({QStringLiteral("om_a-4-fullbleed_209.9x297.04mm"), QPageSize(QPageSize::A4), true});
        printer.papers.push_back({QStringLiteral("na_letter_8.5x11in"), QPageSize(QPageSize::Letter), false});
        TPageSetupDialog dialog(printer, TReportSheet{printer.papers[4], QPageLayout::Landscape});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The custom paper is listed by its size in millimetres, not by its key.
        QCOMPARE(dialog.cbPaper->currentText(), QStringLiteral("55.03 x 220.13 mm"));
        QVERIFY(dialog.RBLandscape->isChecked());
        const QString file = dir + QStringLiteral("/PageSetup.png");
        QVERIFY(dialog.grab().save(file));
        const QStringList faults = LayoutFaults(dialog) + ScreenFitFaults(dialog);
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        // Every paper's name fits the list it is chosen from.
        for (int i = 0; i < dialog.cbPaper->count(); ++i)
            QVERIFY2(dialog.cbPaper->fontMetrics().horizontalAdvance(dialog.cbPaper->itemText(i)) < dialog.cbPaper->width() - 20,
                     qPrintable(dialog.cbPaper->itemText(i)));
        qInfo("picture: %s", qPrintable(file));
    }

    // Pictures the progress window during two held waits of the print service, the printer lookup
    // and then the job, and cancels each one.
    void rendersTheWaitForThePrintService()
    {
        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(dir));
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        window.UsePdfPrinter(window.folder.Path() + QStringLiteral("never.pdf"), QPageSize(QPageSize::A4), QPageLayout::Portrait);
        window.frm->show();
        QStringList saved, faults;
        // A second into each wait: the progress window as the operator sees it, then its Cancel.
        const auto pictureAndCancel = [&](const QString& name) {
            // Set before the trigger, the timer fires while the print action is still waiting.
            // name is captured by value because pictureAndCancel returns before the timer fires;
            // saved, faults and dir are captured by reference and outlive both prints.
            QTimer::singleShot(1000, [&, name] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* process = qobject_cast<TFrmProcess*>(top);
                    // Only a visible progress window is pictured and cancelled; every other
                    // top-level window, the main form among them, is skipped.
                    if (!process || !process->isVisible()) continue;
                    const QString file = QStringLiteral("%1/PrintServiceWait-%2.png").arg(dir, name);
                    if (process->grab().save(file)) saved << file;
                    faults << LayoutFaults(*process) + ScreenFitFaults(*process);
                    // Cancel ends the wait, which lets the trigger return.
                    process->BtnCancel->click();
                }
            });
        };
        // Holding lookups keeps the first print in its printer wait until the timer cancels it.
        // The flag is cleared before jobs are held, so the second print gets past the lookup and
        // waits on the job instead.
        window.printService->holdLookups = true;
        pictureAndCancel(QStringLiteral("printer"));
        window.frm->ActPrint->trigger();
        window.printService->holdLookups = false;
        window.printService->holdJobs = true;
        pictureAndCancel(QStringLiteral("job"));
        window.frm->ActPrint->trigger();
        window.printService->holdJobs = false;
        // Two pictures mean each wait showed a visible progress window within its second.
        QCOMPARE(saved.size(), 2);
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        QVERIFY(window.recorder.Messages().empty());  // cancelled: nothing to say
        for (const QString& file : saved) qInfo("picture: %s", qPrintable(file));
    }
};

QTEST_MAIN(ReportScreenshotTest)
#include "ReportScreenshotTest.moc"
