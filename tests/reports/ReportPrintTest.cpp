// Printing the report of a loaded test through the main window's print action to PDF files, read
// back with poppler's tools: page size and orientation for the printer's paper, title, captions and
// cell texts with their units, and the printer offsets.
#include <QAction>
#include <QTest>

#include "PdfTools.h"
#include "ReportFixture.h"
#include "core/UDataCenter.h"
#include "reports/UDlgMainReport.h"
#include "reports/UDlgPreview.h"

Q_DECLARE_METATYPE(TReportTestKind)

namespace {

constexpr double kA4Width = 595.276, kA4Height = 841.890;       // 210 x 297 mm in points
constexpr double kStripWidth = 155.906, kStripLength = 623.622;  // 55 x 220 mm

const QSizeF kA4Portrait(kA4Width, kA4Height), kA4Landscape(kA4Height, kA4Width);
const QSizeF kStripPortrait(kStripWidth, kStripLength), kStripLandscape(kStripLength, kStripWidth);
const char* const kNoPrinter = "没有安装打印机，不能打印报告！\r\r请先安装打印机，或用“打印预览”查看报告。";
const char* const kPrintFailed = "打印失败！\r\r请检查打印机是否正常。";

// Whether File holds one page of Points (whole points in the file).
bool PrintedOn(const QString& file, QSizeF points)
{
    const pdf::TInfo info = pdf::Info(file);
    const bool same = info.pages == 1 && qAbs(info.sizePoints.width() - points.width()) < 0.5 &&
                      qAbs(info.sizePoints.height() - points.height()) < 0.5;
    if (!same) qWarning("%s: %d pages of %g x %g points", qPrintable(file), info.pages, info.sizePoints.width(), info.sizePoints.height());
    return same;
}

// The layout the preview of Window shows, after it is closed again.
std::optional<TReportVariant> PreviewedLayout(TReportWindow& window)
{
    std::optional<TReportVariant> shown;
    WhenPreviewShows(window.commands, [&shown](TFrmPreview& preview) {
        shown = preview.Report()->Variant();
        preview.close();
    });
    window.frm->ActPrintView->trigger();
    return shown;
}

TDefaultPrinter Printer(const char* name, QPageSize paper, QPageLayout::Orientation orientation)
{
    return {QString::fromLatin1(name), paper, orientation};
}

const QPageSize kLetter(QPageSize::Letter);
const QPageSize kA4(QPageSize::A4);
const QPageSize kRoll(QSizeF(55, 220), QPageSize::Millimeter);  // a 55 mm roll, as its queue names it

// The model's text of an edit with a unit after it, as the report prints it (blanks made one).
QString WithUnit(const TReportWindow& window, const std::string& edit, const char* unit)
{
    return QString::fromStdString(window.frm->Results().Text(edit)) + QLatin1Char(' ') + QString::fromUtf8(unit);
}

}  // namespace

class ReportPrintTest : public QObject {
    Q_OBJECT
private slots:
    void printsEveryLayout_data()
    {
        QTest::addColumn<TReportTestKind>("kind");
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<QStringList>("captions");  // of the break table's columns
        struct TPaper {
            const char* name;
            QPageSize::PageSizeId paper;
            QPageLayout::Orientation orientation;
            QSizeF points;
        };
        const TPaper papers[] = {
            {"A4 portrait", QPageSize::A4, QPageLayout::Portrait, {kA4Width, kA4Height}},
            {"A4 landscape", QPageSize::A4, QPageLayout::Landscape, {kA4Height, kA4Width}},
            {"strip portrait", QPageSize::Letter, QPageLayout::Portrait, {kStripWidth, kStripLength}},
            {"strip landscape", QPageSize::Letter, QPageLayout::Landscape, {kStripLength, kStripWidth}},
        };
        struct TKind {
            const char* name;
            TReportTestKind kind;
            QStringList captions;
        };
        const TKind kinds[] = {
            {"metal close-open", TReportTestKind::MetalCloseOpen, {"时间", "弹跳", "次数", "金短"}},
            {"closing resistor", TReportTestKind::ResistorClose, {"时间", "投入", "切出", "合阻"}},
            {"graphite", TReportTestKind::GraphiteClose, {"时间", "阻触时间"}},
        };
        for (const TPaper& paper : papers)
            for (const TKind& kind : kinds)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(paper.name, kind.name)))
                    << kind.kind << QPageSize(paper.paper) << int(paper.orientation) << paper.points << kind.captions;
    }

    void printsEveryLayout()
    {
        QFETCH(TReportTestKind, kind);
        QFETCH(QPageSize, paper);
        QFETCH(int, orientation);
        QFETCH(QSizeF, points);
        QFETCH(QStringList, captions);
        TReportWindow window;
        window.Load(kind);
        window.frm->Results().SetText("EdtTestDate", "2024-05-06");
        window.frm->Results().SetText("MemoRemark", "油压正常\n复测一次");
        const QString file = window.folder.Path() + QStringLiteral("report.pdf");
        window.UsePdfPrinter(file, paper, QPageLayout::Orientation(orientation));
        window.frm->ActPrint->trigger();
        QVERIFY(window.recorder.Messages().empty());

        const pdf::TInfo info = pdf::Info(file);
        QCOMPARE(info.pages, 1);
        // Whole points in the file.
        QVERIFY2(qAbs(info.sizePoints.width() - points.width()) < 0.5 && qAbs(info.sizePoints.height() - points.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(info.sizePoints.width()).arg(info.sizePoints.height())));

        const QString text = pdf::Text(file);
        QStringList expected = {QStringLiteral("断路器动特性试验报告"), QStringLiteral("型号规格"), QStringLiteral("试验人员"),
                                QStringLiteral("A相同期"), QStringLiteral("三相时间"), QStringLiteral("再分时间"),
                                QStringLiteral("ZN63A-12"), QStringLiteral("西郊变 10kV"), QStringLiteral("张工"),
                                QStringLiteral("油压正常"), QStringLiteral("时间(单位ms)")};
        expected += captions;
        // The remark's second line has room on A4 only: a row of the strip holds one line.
        const bool a4 = paper.id() == QPageSize::A4;
        if (a4) expected << QStringLiteral("复测一次");
        QVERIFY(a4 || !text.contains(QStringLiteral("复测一次")));
        // Cells with their units, as the table shows them.
        expected << WithUnit(window, "gChanEdtG1", "ms") << WithUnit(window, "EdtAx", "ms") << WithUnit(window, "EdtVoltage", "V")
                 << WithUnit(window, "EdtTrigCurrent", "A");
        if (kind == TReportTestKind::MetalCloseOpen)
            expected << WithUnit(window, "gChanEdtG12", "ms") << WithUnit(window, "gChanEdtJd5", "ms")
                     << WithUnit(window, "EdtJDTime", "ms");
        if (kind == TReportTestKind::ResistorClose)
            expected << WithUnit(window, "gChanEdtG12", "ms") << WithUnit(window, "gChanEdtTc2", "Ω")
                     << WithUnit(window, "gChanEdtTx9", "ms");
        if (kind == TReportTestKind::GraphiteClose)  // resistance channels only
            expected << WithUnit(window, "gChanEdtG10", "ms") << WithUnit(window, "gChanEdtTs10", "ms");
        for (const QString& piece : expected) {
            QVERIFY2(!piece.startsWith(QLatin1Char(' ')), qPrintable(QStringLiteral("no result for \"%1\"").arg(piece)));
            QVERIFY2(text.contains(piece), qPrintable(QStringLiteral("\"%1\" not in: %2").arg(piece, text)));
        }
        // The test date is there, in the strip's portrait layout in its smallest type.
        QVERIFY(text.contains(QStringLiteral("2024-05-06")));
        // An empty result prints no lone unit: the metal close-open has no bounce values.
        if (kind == TReportTestKind::MetalCloseOpen)
            QVERIFY(!text.contains(QRegularExpression(QStringLiteral("(^| )次( |$)"))));
    }

    void theDateAndTheRemarkStayInTheirCellsOnPaper_data()
    {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<int>("orientation");
        // In design pixels from the paper's corner (0.75 points each): the date's cell between its
        // rules, and the rule under the remark's row.
        QTest::addColumn<QRectF>("dateCell");
        QTest::addColumn<double>("underTheRemark");
        QTest::addColumn<bool>("remarksSecondLine");  // whether that row has room for it
        // A4: 10 mm margins (37.795 pixels) and the title band of 91 above the table. A4 portrait: the
        // date from Left 448 to the rule at 680, between HLine 2 (64) and 3 (88); the remark over row 5
        // down to HLine 5 (136).
        const QPointF a4(37.795, 37.795 + 91);
        QTest::newRow("A4 portrait") << kA4 << int(QPageLayout::Portrait) << QRectF(a4 + QPointF(448, 64), a4 + QPointF(680, 88))
                                     << a4.y() + 136 << true;
        // A4 landscape: the date from 306 to the rule at 480, between 76 and 106; the remark's row ends
        // at HLine 4 (136).
        QTest::newRow("A4 landscape") << kA4 << int(QPageLayout::Landscape) << QRectF(a4 + QPointF(306, 76), a4 + QPointF(480, 106))
                                      << a4.y() + 136 << true;
        // The strip, printed from its edge. Portrait (LRAdjust 15, title band 40): the date from
        // 15 + 139 to the rule at 15 + 180, between 45 and 60; the remark's row ends at 75.
        QTest::newRow("strip portrait") << kLetter << int(QPageLayout::Portrait) << QRectF(QPointF(154, 40 + 45), QPointF(195, 40 + 60))
                                        << 40.0 + 75 << false;
        // Landscape (TopAdjust 0, no title band): the date from 264 to the rule at 380, between 20 and
        // 30; the remark's row ends at 40.
        QTest::newRow("strip landscape") << kLetter << int(QPageLayout::Landscape) << QRectF(QPointF(264, 20), QPointF(380, 30))
                                         << 40.0 << false;
    }

    void theDateAndTheRemarkStayInTheirCellsOnPaper()
    {
        QFETCH(QPageSize, paper);
        QFETCH(int, orientation);
        QFETCH(QRectF, dateCell);
        QFETCH(double, underTheRemark);
        QFETCH(bool, remarksSecondLine);
        constexpr double kPointsPerPixel = 0.75, kNear = 0.2;
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        giLRAdjust = 15;
        giTopAdjust = 0;
        // The 20 bytes a date may have, wider than the strip's cell in any type.
        const QString date = QStringLiteral("2024年05月06日10时30分");
        window.frm->Results().SetText("EdtTestDate", date.toStdString());
        window.frm->Results().SetText("MemoRemark", "油压正常\n复测一次");
        const QString file = window.folder.Path() + QStringLiteral("cells.pdf");
        window.UsePdfPrinter(file, paper, QPageLayout::Orientation(orientation));
        window.frm->ActPrint->trigger();
        QVERIFY(window.recorder.Messages().empty());

        const QRectF cell(dateCell.topLeft() * kPointsPerPixel, dateCell.bottomRight() * kPointsPerPixel);
        QString dateOnPaper;
        std::optional<QRectF> firstLine, secondLine;
        for (const auto& [word, box] : pdf::Words(file)) {
            const bool inTheDatesRow = box.center().y() > cell.top() && box.center().y() < cell.bottom();
            // Words that start in the date's cell (the chart's captions stand further along its row).
            if (inTheDatesRow && box.center().x() > cell.left() && box.left() < cell.right()) {
                dateOnPaper += word;
                QVERIFY2(box.left() > cell.left() - kNear && box.right() < cell.right() + kNear,
                         qPrintable(QStringLiteral("\"%1\" from %2 to %3, the cell from %4 to %5")
                                        .arg(word).arg(box.left()).arg(box.right()).arg(cell.left()).arg(cell.right())));
            }
            if (word == QStringLiteral("油压正常")) firstLine = box;
            if (word == QStringLiteral("复测一次")) secondLine = box;
        }
        QCOMPARE(dateOnPaper, date);
        QVERIFY(firstLine);
        QVERIFY2(firstLine->bottom() < underTheRemark * kPointsPerPixel,
                 qPrintable(QStringLiteral("%1 under the rule at %2").arg(firstLine->bottom()).arg(underTheRemark * kPointsPerPixel)));
        QCOMPARE(secondLine.has_value(), remarksSecondLine);
        if (secondLine)
            QVERIFY2(secondLine->bottom() < underTheRemark * kPointsPerPixel,
                     qPrintable(QStringLiteral("%1 under the rule at %2").arg(secondLine->bottom()).arg(underTheRemark * kPointsPerPixel)));
    }

    void offsetsMoveTheStripAndNotA4_data()
    {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPointF>("shift");  // of every text in points for 20 design pixels each way
        QTest::newRow("A4 portrait") << QPageSize(QPageSize::A4) << int(QPageLayout::Portrait) << QPointF(0, 0);
        QTest::newRow("A4 landscape") << QPageSize(QPageSize::A4) << int(QPageLayout::Landscape) << QPointF(0, 0);
        // 20 design pixels are 20 / 96 inch, 15 points.
        QTest::newRow("strip portrait") << QPageSize(QPageSize::Letter) << int(QPageLayout::Portrait) << QPointF(15, 0);
        QTest::newRow("strip landscape") << QPageSize(QPageSize::Letter) << int(QPageLayout::Landscape) << QPointF(0, 15);
    }

    void offsetsMoveTheStripAndNotA4()
    {
        QFETCH(QPageSize, paper);
        QFETCH(int, orientation);
        QFETCH(QPointF, shift);
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        std::map<int, QPointF> at;
        for (const int offset : {0, 20}) {
            giLRAdjust = giTopAdjust = offset;
            const QString file = window.folder.Path() + QStringLiteral("offset-%1.pdf").arg(offset);
            window.UsePdfPrinter(file, paper, QPageLayout::Orientation(orientation));
            window.frm->ActPrint->trigger();
            const auto word = pdf::WordAt(file, QStringLiteral("出厂日期"));
            QVERIFY(word);
            at[offset] = *word;
        }
        const QPointF moved = at[20] - at[0];
        QVERIFY2(qAbs(moved.x() - shift.x()) < 0.05 && qAbs(moved.y() - shift.y()) < 0.05,
                 qPrintable(QStringLiteral("moved by %1, %2").arg(moved.x()).arg(moved.y())));
        // The strip's landscape layout is printed from the paper's edge: row 5 at T + 42 pixels.
        if (paper.id() != QPageSize::A4 && orientation == QPageLayout::Landscape) QCOMPARE(at[0].x(), 48.0);
    }

    void previewTakesNoOffsets()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        giLRAdjust = giTopAdjust = 50;
        window.UsePdfPrinter(window.folder.Path() + QStringLiteral("unused.pdf"), QPageSize(QPageSize::Letter),
                             QPageLayout::Portrait);
        bool seen = false;
        WhenPreviewShows(window.commands, [&](TFrmPreview& preview) {
            const TQrpMain& report = *preview.Report();
            seen = report.Variant() == TReportVariant::NarrowPortrait && report.LRAdjust == 0 && report.TopAdjust == 0 &&
                   report.Mode == TQrpMain::kModePreview && report.HLine[0]->Left == 0;
            preview.close();
        });
        window.frm->ActPrintView->trigger();
        QVERIFY(seen);
        QVERIFY(!QFile::exists(window.folder.Path() + QStringLiteral("unused.pdf")));
    }

    void withoutAPrinterPrintingSaysSoAndThePreviewStillWorks()
    {
        TReportWindow window;
        window.Load(TReportTestKind::GraphiteClose);
        QVERIFY(window.frm->ActPrint->isEnabled());
        window.frm->ActPrint->trigger();
        QCOMPARE(window.recorder.Messages().size(), std::size_t(1));
        const TMessage& message = window.recorder.Messages().front();
        QCOMPARE(QString::fromStdString(message.text),
                 QStringLiteral("没有安装打印机，不能打印报告！\r\r请先安装打印机，或用“打印预览”查看报告。"));
        QCOMPARE(message.caption, std::string("TavmeterV1.2"));
        QCOMPARE(message.icon, TMsgIcon::Warning);

        bool previewed = false;
        WhenPreviewShows(window.commands, [&](TFrmPreview& preview) {
            previewed = preview.Report()->Variant() == TReportVariant::A4Portrait;  // no printer: A4 portrait
            preview.close();
        });
        window.frm->ActPrintView->trigger();
        QVERIFY(previewed);
        QCOMPARE(window.recorder.Messages().size(), std::size_t(1));
    }

    void aJobThatFailsSaysSo()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        window.UsePdfPrinter(window.folder.Path() + QStringLiteral("no-such-folder/report.pdf"), QPageSize(QPageSize::A4),
                             QPageLayout::Portrait);
        window.frm->ActPrint->trigger();
        QCOMPARE(window.recorder.Messages().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(window.recorder.Messages().front().text),
                 QStringLiteral("打印失败！\r\r请检查打印机是否正常。"));
    }

    void pageSetUpChoosesThePaperOfTheNextPrint()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        QVERIFY(window.frm->ActPageSet->isEnabled());
        window.frm->ActPageSet->trigger();  // no printer
        QCOMPARE(window.recorder.Messages().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(window.recorder.Messages().front().text), QStringLiteral("页面设置出错！"));
        QCOMPARE(window.recorder.Messages().front().icon, TMsgIcon::Information);
        window.recorder.Clear();

        const QString file = window.folder.Path() + QStringLiteral("set-up.pdf");
        window.UsePdfPrinter(file, QPageSize(QPageSize::A4), QPageLayout::Portrait);
        window.commands->DlgPrinterSetup = [](QPrinter& printer, QWidget*) { printer.setPageOrientation(QPageLayout::Landscape); };
        window.frm->ActPageSet->trigger();
        window.frm->ActPrint->trigger();
        QVERIFY(window.recorder.Messages().empty());
        const QSizeF points = pdf::Info(file).sizePoints;
        QVERIFY2(qAbs(points.width() - kA4Height) < 0.5 && qAbs(points.height() - kA4Width) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(points.width()).arg(points.height())));
    }

    void theDefaultPrintersOwnPaperChoosesTheLayoutAtEveryPrint()
    {
        // One session; the default printer and its queue's paper change between prints.
        struct Step {
            TDefaultPrinter printer;
            TReportVariant layout;
            QSizeF points;
        };
        const Step steps[] = {
            {Printer("Office", kA4, QPageLayout::Portrait), TReportVariant::A4Portrait, kA4Portrait},
            {Printer("Office", kLetter, QPageLayout::Portrait), TReportVariant::NarrowPortrait, kStripPortrait},
            {Printer("Office", kLetter, QPageLayout::Landscape), TReportVariant::NarrowLandscape, kStripLandscape},
            {Printer("Roll", kRoll, QPageLayout::Portrait), TReportVariant::NarrowPortrait, kStripPortrait},
            {Printer("Lab", kA4, QPageLayout::Landscape), TReportVariant::A4Landscape, kA4Landscape},
            {Printer("Office", kA4, QPageLayout::Portrait), TReportVariant::A4Portrait, kA4Portrait},
        };
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        for (int i = 0; i < int(std::size(steps)); ++i) {
            const Step& step = steps[i];
            const QString file = window.folder.Path() + QStringLiteral("print-%1.pdf").arg(i);
            window.printService->defaultPrinter = step.printer;
            window.printService->makePrinter = PdfPrinters(file);
            window.frm->ActPrint->trigger();
            QVERIFY2(window.recorder.Messages().empty(), qPrintable(QString::number(i)));
            QVERIFY2(PrintedOn(file, step.points), qPrintable(QString::number(i)));
            QCOMPARE(PreviewedLayout(window), std::optional(step.layout));
        }
    }

    void aPageSetUpChoiceHoldsOnItsPrinterForTheSession()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        QList<QPageLayout> shown;  // the page each set-up started from
        std::optional<QPageSize> choose;
        window.commands->DlgPrinterSetup = [&](QPrinter& printer, QWidget*) {
            shown << printer.pageLayout();
            if (choose) printer.setPageSize(*choose);
        };
        const auto print = [&window](const TDefaultPrinter& printer, const QString& name) {
            const QString file = window.folder.Path() + name + QStringLiteral(".pdf");
            window.printService->defaultPrinter = printer;
            window.printService->makePrinter = PdfPrinters(file);
            window.frm->ActPrint->trigger();
            return file;
        };

        window.printService->defaultPrinter = Printer("Office", kA4, QPageLayout::Portrait);
        window.printService->makePrinter = PdfPrinters(window.folder.Path() + QStringLiteral("unused.pdf"));
        choose = kLetter;
        window.frm->ActPageSet->trigger();
        QVERIFY(window.recorder.Messages().empty());
        QVERIFY(PrintedOn(print(Printer("Office", kA4, QPageLayout::Portrait), QStringLiteral("chosen")), kStripPortrait));
        // The queue's own default changes: the operator's choice still holds there.
        QVERIFY(PrintedOn(print(Printer("Office", kA4, QPageLayout::Landscape), QStringLiteral("still")), kStripPortrait));
        QCOMPARE(PreviewedLayout(window), std::optional(TReportVariant::NarrowPortrait));
        // Another default printer has its own paper, and the choice comes back with the first one.
        QVERIFY(PrintedOn(print(Printer("Lab", kA4, QPageLayout::Landscape), QStringLiteral("other")), kA4Landscape));
        QVERIFY(PrintedOn(print(Printer("Office", kA4, QPageLayout::Landscape), QStringLiteral("back")), kStripPortrait));
        // A set-up left as it was shows the choice and keeps it.
        choose.reset();
        window.frm->ActPageSet->trigger();
        QVERIFY(PrintedOn(print(Printer("Office", kA4, QPageLayout::Landscape), QStringLiteral("kept")), kStripPortrait));
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].pageSize().isEquivalentTo(kA4) && shown[0].orientation() == QPageLayout::Portrait);
        QVERIFY(shown[1].pageSize().isEquivalentTo(kLetter));
        QVERIFY(window.recorder.Messages().empty());
    }

    void everyPrintThatCannotBeMadeSaysSo()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        const QString folder = window.folder.Path();
        const auto queueJob = std::make_shared<TQueueJob>();
        const auto queue = [queueJob](QPrinter::PrinterState endState) {
            return [queueJob, endState] { return std::unique_ptr<QPrinter>(new TStandInQueuePrinter(queueJob, endState)); };
        };
        struct Step {
            const char* name;
            bool printerInstalled;
            std::function<std::unique_ptr<QPrinter>()> printer;  // none: the printer cannot be reached
            QString file;                                        // what a PDF printer writes
            const char* message;                                 // none: printed
            bool queueTakesJobs = true;
        };
        const QString first = folder + QStringLiteral("first.pdf"), second = folder + QStringLiteral("second.pdf");
        const QString third = folder + QStringLiteral("third.pdf");
        const QString never = folder + QStringLiteral("never.pdf"), unwritable = folder + QStringLiteral("no-such-folder/report.pdf");
        const Step steps[] = {
            {"printed", true, PdfPrinters(first), first, nullptr},
            {"the printer cannot be reached any more", true, nullptr, QString(), kPrintFailed},
            {"printed again", true, PdfPrinters(second), second, nullptr},
            {"no printer any more", false, PdfPrinters(never), never, kNoPrinter},
            {"the job cannot start", true, PdfPrinters(unwritable), unwritable, kPrintFailed},
            {"printed once more", true, PdfPrinters(third), third, nullptr},
            {"the job ends in an error", true, queue(QPrinter::Error), QString(), kPrintFailed},
            {"the job is aborted", true, queue(QPrinter::Aborted), QString(), kPrintFailed},
            {"printed on a queue", true, queue(QPrinter::Idle), QString(), nullptr},
            {"the queue does not take the job", true, queue(QPrinter::Idle), QString(), kPrintFailed, false},
            {"taken again", true, queue(QPrinter::Idle), QString(), nullptr},
        };
        int asked = 0;
        for (const Step& step : steps) {
            window.recorder.Clear();
            window.printService->defaultPrinter.reset();
            if (step.printerInstalled) window.printService->defaultPrinter = Printer("Office", kA4, QPageLayout::Portrait);
            window.printService->makePrinter = step.printer;
            window.printService->takesJobs = step.queueTakesJobs;
            window.frm->ActPrint->trigger();
            // The print service is asked for the printer at every print.
            if (step.printerInstalled) ++asked;
            QVERIFY2(window.printService->opened.size() == asked, step.name);
            if (!step.message) {
                QVERIFY2(window.recorder.Messages().empty(), step.name);
                QVERIFY2(step.file.isEmpty() || PrintedOn(step.file, kA4Portrait), step.name);
                continue;
            }
            QVERIFY2(window.recorder.Messages().size() == 1, step.name);
            const TMessage& message = window.recorder.Messages().front();
            QCOMPARE(QString::fromStdString(message.text), QString::fromUtf8(step.message));
            QCOMPARE(message.caption, std::string("TavmeterV1.2"));
            QCOMPARE(message.icon, TMsgIcon::Warning);
            QVERIFY2(step.file.isEmpty() || !QFile::exists(step.file), step.name);
        }
        QCOMPARE(queueJob->jobs, 5);
        // Every job painted whole is handed to the print service, by the report's title, on its paper.
        QCOMPARE(window.printService->submitted.size(), 6);
        for (const auto& [title, paper] : window.printService->submitted) {
            QCOMPARE(title, QStringLiteral("预览试验报告"));
            QVERIFY(paper.isEquivalentTo(kA4));
        }
    }

    void aPrinterThatCannotPrintToTheEdgeTakesTheReportsPaper_data()
    {
        QTest::addColumn<QPageSize>("queuePaper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("millimetres");  // of the paper the job is sent on, as fed
        QTest::newRow("A4 portrait") << kA4 << int(QPageLayout::Portrait) << QSizeF(210, 297);
        QTest::newRow("A4 landscape") << kA4 << int(QPageLayout::Landscape) << QSizeF(210, 297);
        QTest::newRow("Letter: the strip") << kLetter << int(QPageLayout::Portrait) << QSizeF(55, 220);
        QTest::newRow("Letter landscape: the strip") << kLetter << int(QPageLayout::Landscape) << QSizeF(55, 220);
    }

    void aPrinterThatCannotPrintToTheEdgeTakesTheReportsPaper()
    {
        QFETCH(QPageSize, queuePaper);
        QFETCH(int, orientation);
        QFETCH(QSizeF, millimetres);
        TReportWindow window;
        window.Load(TReportTestKind::ResistorClose);
        const auto job = std::make_shared<TQueueJob>();
        window.printService->defaultPrinter = Printer("Office", queuePaper, QPageLayout::Orientation(orientation));
        window.printService->makePrinter = [job] { return std::unique_ptr<QPrinter>(new TStandInQueuePrinter(job, QPrinter::Idle)); };
        window.frm->ActPrint->trigger();
        QVERIFY(window.recorder.Messages().empty());
        QCOMPARE(job->jobs, 1);
        QVERIFY(job->marks > 0);
        QVERIFY(job->page && job->fullPage);
        const QSizeF sent = job->page->pageSize().size(QPageSize::Millimeter);
        QVERIFY2(qAbs(sent.width() - millimetres.width()) < 0.5 && qAbs(sent.height() - millimetres.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(sent.width()).arg(sent.height())));
        QCOMPARE(int(job->page->orientation()), orientation);
        // The job is handed over on the paper it was painted on.
        QCOMPARE(window.printService->submitted.size(), 1);
        QVERIFY(window.printService->submitted.front().second.isEquivalentTo(job->page->pageSize()));
    }
};

QTEST_MAIN(ReportPrintTest)
#include "ReportPrintTest.moc"
