// The road of one test through the main window with every part installed as the program's main()
// installs it, against the stand-in instrument on a pseudo-terminal: the set-up dialog, the test run
// through the test-control dialog, the results in the table, a save and a reopen, the report printed
// to a PDF file, and the text, Word and Excel exports. Messages are recorded instead of shown: the
// recorder stands in for the message boxes main() puts up.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <string>

#include "InstrumentSession.h"
#include "core/GbkText.h"
#include "dialogs/DialogDriver.h"
#include "dialogs/InstrumentDialogs.h"
#include "dialogs/SetParamFixture.h"
#include "dialogs/UButtonPages.h"
#include "dialogs/UDlgSetParam.h"
#include "dialogs/UTest.h"
#include "dialogs/UTestRun.h"
#include "dialogs/addbtn95.h"
#include "platform/chart/TChartSeries.h"
#include "platform/shell/ShellOpen.h"
#include "reports/InstallExports.h"
#include "reports/OfficeReaders.h"
#include "reports/PdfTools.h"
#include "reports/PrintServiceStandIn.h"
#include "reports/ReportsFixture.h"
#include "reports/UReportActions.h"
#include "ui/UChartPanel.h"
#include "ui/ULock.h"
#include "ui/UMain.h"
#include "ui/UQtTexts.h"
#include "ui/UResultTable.h"
#include "ui/WindowTestCase.h"

#ifndef TAV_REPORT_TEMPLATE
#error "TAV_REPORT_TEMPLATE names the built report template"
#endif

namespace {

template <class T>
T* Showing() { return TDialogDriver::Showing<T>(); }

std::string ReadAll(const QString& path) { return ReadBytes(path).toStdString(); }

// The time of a break as the table shows it: the first sample at which the contact byte is above 96,
// over ten samples a millisecond, with one decimal.
QString FirstClosingTime(const std::vector<std::uint8_t>& contact)
{
    for (std::size_t i = 0; i < contact.size(); ++i)
        if (contact[i] > 96) return QString::asprintf("%.1f", static_cast<double>(i) / 10.0);
    return {};
}

}  // namespace

class WholeTestRoadTest : public TWindowTestCase {
    Q_OBJECT
private slots:
    void oneTestFromSetUpToEveryReport()
    {
        TInstrumentSession instrument({});
        instrument.Start();
        TUiTestFolder::UsePort(QString::fromStdString(instrument.DevicePath()));
        const QString program = folder->Path();
        QVERIFY(QDir().mkpath(program + QStringLiteral("Model")));
        QVERIFY(QFile::copy(QStringLiteral(TAV_REPORT_TEMPLATE), program + QStringLiteral("Model/Model.pat")));

        InstallChineseQtTexts();
        TFrmMain frm;
        InstallLock(frm);
        InstallExports(frm);
        TReportCommands* report = InstallPrintReport(frm);
        InstallSetParamDialog(frm);
        InstallInstrumentDialogs(frm);
        InstallTestRun(frm);
        QStringList answers;  // what the file dialogs answer, in turn
        frm.SetFileChooser([&answers](const TFileDialogRequest&) { return answers.isEmpty() ? QString() : answers.takeFirst(); });
        QStringList opened;  // what the shell was asked to open
        const TShellOpener previousOpener = SetShellOpener([&opened](const QString& path) { opened << path; });
        const QString pdf = program + QStringLiteral("report.pdf");
        const auto printService = std::make_shared<TStandInPrintService>();
        printService->defaultPrinter = StandInPrinter(QStringLiteral("PDF"), QPageSize(QPageSize::A4), QPageLayout::Portrait);
        printService->documentCopy = pdf;
        report->Printer().SetService(printService);
        frm.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frm.resize(1280, 800);
        frm.show();
        QVERIFY(recorder->Messages().empty());
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - 新建试验"));
        QVERIFY(frm.ActTest->isEnabled());

        // The set-up: the breaker's place, the tester, and the second break of each phase.
        const QString place = QStringLiteral("西郊变10kV线");
        const QString tester = QStringLiteral("张工");
        {
            TDialogDriver driver;
            driver.When([] { return Showing<TFrmSetParam>() != nullptr; },
                        [&] {
                            TFrmSetParam* setUp = Showing<TFrmSetParam>();
                            TSetParamFixture::Type(setUp->EdtDuanluAddr, place);
                            TSetParamFixture::Type(setUp->EdtTestUser, tester);
                            setUp->MyPageCtrl->Tab(7)->click();
                            for (int k : {2, 6, 10}) setUp->BreakBoxes[static_cast<std::size_t>(k - 1)]->click();
                            setUp->BtnTest->click();
                        });
            frm.ActUserInfo->trigger();
            QVERIFY(driver.Finished());
        }
        QVERIFY(recorder->Messages().empty());

        // The run: the source switched on in the test-control dialog, then Test once it may be pressed.
        {
            TDialogDriver driver;
            driver.When([] { return Showing<TFrmTest>() && Showing<TFrmTest>()->BtnStart->isEnabled(); },
                        [] { Showing<TFrmTest>()->BtnStart->click(); });
            driver.When([] { return Showing<TFrmTest>() && Showing<TFrmTest>()->isEnabled() && Showing<TFrmTest>()->BtnTest->isEnabled(); },
                        [] { Showing<TFrmTest>()->BtnTest->click(); });
            frm.ActTest->trigger();
            QVERIFY(driver.Finished());
        }
        QVERIFY(recorder->Messages().empty());
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
        QVERIFY(frm.ActTest->isEnabled());
        QVERIFY(frm.ActSave->isEnabled());
        QVERIFY(frm.ActPrint->isEnabled());

        // The chart and the table show what the instrument recorded: the curves and first touches of
        // the breaks chosen and of no others, the travel, and the header of the set-up.
        const TTestCurves curves = instrument.Snapshot().LastTest();
        TResultTablePage* table = frm.ResultTable();
        const char* names[] = {"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1", "C2", "C3", "C4"};
        std::map<int, QString> times;
        for (int k = 1; k <= 12; ++k) {
            const QString shown = table->Edit(TResultModel::ChanEdit("G", k))->text();
            const bool chosen = k == 1 || k == 2 || k == 5 || k == 6 || k == 9 || k == 10;
            QCOMPARE(frm.ChartPanel()->gChanSeries[static_cast<std::size_t>(k)]->Count() > 0, chosen);
            if (!chosen) {
                QVERIFY2(shown.isEmpty(), names[k - 1]);
                continue;
            }
            times[k] = FirstClosingTime(curves.contacts[static_cast<std::size_t>(k - 1)]);
            QVERIFY2(!times[k].isEmpty(), names[k - 1]);
            QCOMPARE(shown, times[k]);
        }
        QCOMPARE(table->Edit("EdtDuanluAddr")->text(), place);
        QCOMPARE(table->Edit("EdtTestUser")->text(), tester);
        QCOMPARE(table->Edit("EdtActMode")->text(), QStringLiteral("合闸"));
        QVERIFY(!table->Edit("EdtAlldistance")->text().isEmpty());
        QVERIFY(frm.ChartPanel()->SeriesDistance->Count() > 0);
        const std::map<std::string, std::string> acquired = frm.Results().Texts();

        // Saved: the file, the caption, and the text export every save writes first.
        const QString tests = program + QStringLiteral("测试记录/");
        const QString data = program + QStringLiteral("Data/");
        answers << tests + QStringLiteral("run.ruv");
        frm.ActSave->trigger();
        QVERIFY(recorder->Messages().empty());
        QVERIFY(QFile::exists(tests + QStringLiteral("run.ruv")));
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - run.ruv"));
        QVERIFY(!frm.ActSave->isEnabled());
        QCOMPARE(FolderEntries(data).size(), 1);

        // A new test empties the table; opening the file gives the same table back.
        {
            TDialogDriver driver;
            driver.When([] { return Showing<TFrmSetParam>() != nullptr; }, [] { Showing<TFrmSetParam>()->BtnCancel->click(); });
            frm.ActNew->trigger();
            QVERIFY(driver.Finished());
        }
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - 新建试验"));
        QVERIFY(table->Edit(TResultModel::ChanEdit("G", 1))->text().isEmpty());
        answers << tests + QStringLiteral("run.ruv");
        frm.ActOpen->trigger();
        QVERIFY(recorder->Messages().empty());
        QCOMPARE(frm.windowTitle(), QStringLiteral("TavmeterV1.2 - run.ruv"));
        QVERIFY(frm.Results().Texts() == acquired);
        QCOMPARE(table->Edit(TResultModel::ChanEdit("G", 1))->text(), times[1]);
        QCOMPARE(table->Edit("EdtDuanluAddr")->text(), place);

        // Printed on the current printer, a PDF file here.
        frm.ActPrint->trigger();
        QVERIFY(recorder->Messages().empty());
        const QString printed = pdf::Text(pdf);
        QVERIFY2(printed.contains(QStringLiteral("断路器动特性试验报告")), qPrintable(printed));
        QVERIFY(printed.contains(place));
        QVERIFY(printed.contains(tester));
        for (const auto& [k, time] : times) QVERIFY2(printed.contains(time + QStringLiteral(" ms")), names[k - 1]);

        // The text export: a new file in "Data", GBK with CR LF line ends.
        QVERIFY(QDir(data).removeRecursively());
        frm.ActExportTxt->trigger();
        QVERIFY(recorder->Messages().empty());
        const QStringList texts = FolderEntries(data);
        QCOMPARE(texts.size(), 1);
        const std::string text = GbkToUtf8(ReadAll(data + texts[0]));
        QVERIFY(text.starts_with("断路器动特性试验报告\r\n\r\n"));
        QVERIFY(text.find("地点 /线=" + place.toStdString() + "\r\n") != std::string::npos);
        QVERIFY(text.find("试验人员=" + tester.toStdString() + "\r\n") != std::string::npos);
        QVERIFY(text.find("A1时间=" + times[1].toStdString() + " ms\r\n") != std::string::npos);
        QVERIFY(text.find("C2时间=" + times[10].toStdString() + " ms\r\n") != std::string::npos);
        QVERIFY(text.find("A3时间=\r\n") != std::string::npos);

        // Word: table 1 of the template filled, the chart picture in, the document handed to the shell.
        const QString reports = program + QStringLiteral("报表文件/");
        answers << reports + QStringLiteral("report.docx");
        frm.ActExportWord->trigger();
        QVERIFY(recorder->Messages().empty());
        TDocxReader word;
        QVERIFY(word.Read(ReadAll(reports + QStringLiteral("report.docx"))));
        QCOMPARE(QString::fromStdString(word.Cell(1, 2, 2)), place);
        QCOMPARE(QString::fromStdString(word.Cell(1, 7, 2)), times[1] + QStringLiteral(" ms"));
        QCOMPARE(QString::fromStdString(word.Cell(1, 8, 2)), times[2] + QStringLiteral(" ms"));
        QCOMPARE(word.Pictures().size(), std::size_t{1});

        // Excel: the sheet's title, header and break rows; its folder handed to the shell.
        answers << reports + QStringLiteral("report.xlsx");
        frm.ActExportExcel->trigger();
        QVERIFY(recorder->Messages().empty());
        TXlsxReader excel;
        QVERIFY(excel.Read(ReadAll(reports + QStringLiteral("report.xlsx"))));
        QCOMPARE(QString::fromStdString(excel.Cell("A1")), QStringLiteral("断路器动特性试验报告"));
        QCOMPARE(QString::fromStdString(excel.Cell("B4")), place);
        QCOMPARE(QString::fromStdString(excel.Cell("A9")), QStringLiteral("A1"));
        QCOMPARE(QString::fromStdString(excel.Cell("B9")), times[1] + QStringLiteral(" ms"));
        QCOMPARE(QString::fromStdString(excel.Cell("B18")), times[10] + QStringLiteral(" ms"));
        QVERIFY(excel.Picture().found);
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0].endsWith(QStringLiteral("report.docx")));

        SetShellOpener(previousOpener);
    }
};

QTEST_MAIN(WholeTestRoadTest)
#include "WholeTestRoadTest.moc"
