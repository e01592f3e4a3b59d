// Printing the report of a loaded test through the main window's print action to PDF files, read
// back with poppler's tools: page size and orientation for the printer's paper, title, captions and
// cell texts with their units, and the printer offsets.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "PdfTools.h"
#include "ReportFixture.h"
#include "core/UDataCenter.h"
#include "reports/UDlgMainReport.h"
#include "reports/UDlgPreview.h"
#include "ui/UProcess.h"

Q_DECLARE_METATYPE(TReportTestKind)

namespace {

constexpr double kA4Width = 595.276, kA4Height = 841.890;       // 210 x 297 mm in points
constexpr double kStripWidth = 155.906, kStripLength = 623.622;  // 55 x 220 mm

constexpr double kLetterWidth = 612, kLetterHeight = 792;        // 8.5 x 11 inches

const QSizeF kA4Portrait(kA4Width, kA4Height), kA4Landscape(kA4Height, kA4Width);
const QSizeF kStripPortrait(kStripWidth, kStripLength);
const QSizeF kLetterPortrait(kLetterWidth, kLetterHeight), kLetterLandscape(kLetterHeight, kLetterWidth);
const char* const kNoPrinter = "没有安装打印机，不能打印报告！\r\r请先安装打印机，或用“打印预览”查看报告。";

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

const QPageSize kLetter(QPageSize::Letter);
const QPageSize kA4(QPageSize::A4);
const QPageSize kRoll(QSizeF(55, 220), QPageSize::Millimeter);  // a 55 mm roll, as its queue names it

TDefaultPrinter Printer(const char* name, QPageSize paper, QPageLayout::Orientation orientation)
{
    return StandInPrinter(QString::fromLatin1(name), paper, orientation);
}

// An office printer whose queue offers A4, Letter and the roll, and gives Paper in Orientation.
TDefaultPrinter OfficePrinter(const char* name, QPageSize paper, QPageLayout::Orientation orientation)
{
    TDefaultPrinter printer = Printer(name, paper, orientation);
    printer.papers.clear();
    for (const QPageSize& offered : {kA4, kLetter, kRoll}) printer.papers.push_back({offered.key(), offered});
    return printer;
}

// Counts the events of one type that reach a widget while it lives.
class TEventCounter : public QObject {
public:
    TEventCounter(QWidget* widget, QEvent::Type type, int& count) : type_(type), count_(count) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count_ += event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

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
            // Any other paper takes the strip's layout, drawn from the sheet's corner.
            {"strip portrait", QPageSize::Letter, QPageLayout::Portrait, kLetterPortrait},
            {"strip landscape", QPageSize::Letter, QPageLayout::Landscape, kLetterLandscape},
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

    void pageSetUpChoosesThePaperOfTheNextPrint()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        QVERIFY(window.frm->ActPageSet->isEnabled());
        window.frm->ActPageSet->trigger();  // no printer
        QCOMPARE(window.recorder.Messages().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(window.recorder.Messages().front().text), QStringLiteral("页面设置出错！\r\r原因：没有安装打印机。"));
        QCOMPARE(window.recorder.Messages().front().icon, TMsgIcon::Information);
        window.recorder.Clear();

        const QString file = window.folder.Path() + QStringLiteral("set-up.pdf");
        window.UsePdfPrinter(file, QPageSize(QPageSize::A4), QPageLayout::Portrait);
        window.commands->DlgPrinterSetup = [](const TDefaultPrinter&, TReportSheet current, QWidget*) {
            current.orientation = QPageLayout::Landscape;
            return std::optional(current);
        };
        window.frm->ActPageSet->trigger();
        window.frm->ActPrint->trigger();
        QVERIFY(window.recorder.Messages().empty());
        QVERIFY(PrintedOn(file, kA4Landscape));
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
            {Printer("Office", kLetter, QPageLayout::Portrait), TReportVariant::NarrowPortrait, kLetterPortrait},
            {Printer("Office", kLetter, QPageLayout::Landscape), TReportVariant::NarrowLandscape, kLetterLandscape},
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
            window.printService->documentCopy = file;
            window.frm->ActPrint->trigger();
            QVERIFY2(window.recorder.Messages().empty(), qPrintable(QString::number(i)));
            QVERIFY2(PrintedOn(file, step.points), qPrintable(QString::number(i)));
            // The job asks for the queue's paper by the queue's own name for it.
            QCOMPARE(window.printService->Submitted().back().media, step.printer.paper->keyword);
            QCOMPARE(PreviewedLayout(window), std::optional(step.layout));
        }
    }

    void aPageSetUpChoiceHoldsOnItsPrinterForTheSession()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        QList<TReportSheet> shown;  // the sheet each set-up opened on
        std::optional<QPageSize> choose;
        window.commands->DlgPrinterSetup = [&](const TDefaultPrinter& printer, TReportSheet current, QWidget*) {
            shown << current;
            if (choose) current.paper = *printer.Offered(choose->key());
            return std::optional(current);
        };
        const auto print = [&window](const TDefaultPrinter& printer, const QString& name) {
            const QString file = window.folder.Path() + name + QStringLiteral(".pdf");
            window.printService->defaultPrinter = printer;
            window.printService->documentCopy = file;
            window.frm->ActPrint->trigger();
            return file;
        };

        window.printService->defaultPrinter = OfficePrinter("Office", kA4, QPageLayout::Portrait);
        choose = kLetter;
        window.frm->ActPageSet->trigger();
        QVERIFY(window.recorder.Messages().empty());
        QVERIFY(PrintedOn(print(OfficePrinter("Office", kA4, QPageLayout::Portrait), QStringLiteral("chosen")), kLetterPortrait));
        QCOMPARE(window.printService->Submitted().back().media, kLetter.key());
        // The queue's own default changes: the operator's choice still holds there.
        QVERIFY(PrintedOn(print(OfficePrinter("Office", kA4, QPageLayout::Landscape), QStringLiteral("still")), kLetterPortrait));
        QCOMPARE(PreviewedLayout(window), std::optional(TReportVariant::NarrowPortrait));
        // Another default printer has its own paper, and the choice comes back with the first one.
        QVERIFY(PrintedOn(print(OfficePrinter("Lab", kA4, QPageLayout::Landscape), QStringLiteral("other")), kA4Landscape));
        QVERIFY(PrintedOn(print(OfficePrinter("Office", kA4, QPageLayout::Landscape), QStringLiteral("back")), kLetterPortrait));
        // A set-up left as it was opens on the choice and keeps it.
        choose.reset();
        window.frm->ActPageSet->trigger();
        QVERIFY(PrintedOn(print(OfficePrinter("Office", kA4, QPageLayout::Landscape), QStringLiteral("kept")), kLetterPortrait));
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].paper.size.isEquivalentTo(kA4) && shown[0].orientation == QPageLayout::Portrait);
        QVERIFY(shown[1].paper.size.isEquivalentTo(kLetter));
        QVERIFY(window.recorder.Messages().empty());
        // A set-up cancelled changes nothing.
        window.commands->DlgPrinterSetup = [](const TDefaultPrinter&, const TReportSheet&, QWidget*) { return std::optional<TReportSheet>(); };
        window.frm->ActPageSet->trigger();
        QVERIFY(PrintedOn(print(OfficePrinter("Office", kA4, QPageLayout::Landscape), QStringLiteral("cancelled")), kLetterPortrait));
    }

    void everyPrintThatCannotBeMadeSaysSo()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        window.commands->DlgPrinterSetup = [](const TDefaultPrinter& printer, TReportSheet current, QWidget*) {
            current.paper = *printer.Offered(kRoll.key());
            return std::optional(current);
        };
        struct Step {
            const char* name;
            std::optional<TDefaultPrinter> printer;
            const char* lookupFailure;  // empty: the service answers
            bool takesJobs;
            const char* message;  // none: printed
        };
        const TDefaultPrinter office = OfficePrinter("Office", kA4, QPageLayout::Portrait);
        TDefaultPrinter withoutTheRoll = office;
        withoutTheRoll.papers.pop_back();
        const Step steps[] = {
            {"printed", office, "", true, nullptr},
            {"no printer any more", std::nullopt, "", true, kNoPrinter},
            {"the service cannot be asked", std::nullopt, "打印服务出错（server-error-internal-error）", true,
             "没有取得打印机，不能打印报告！\r\r原因：打印服务出错（server-error-internal-error）。\r\r请检查打印服务，或用“打印预览”查看报告。"},
            {"the queue does not take the job", office, "", false, "打印失败！\r\r打印机：Office\r原因：打印机不接受打印任务。"},
            {"taken again", office, "", true, nullptr},
            {"the paper chosen is no longer offered", withoutTheRoll, "", true,
             "打印失败！\r\r打印机：Office\r原因：打印机已不提供页面设置所选的纸张（55 x 220 mm）。"},
        };
        window.printService->defaultPrinter = office;
        window.frm->ActPageSet->trigger();  // the roll
        int asked = window.printService->Lookups();
        std::size_t handed = 0;
        for (const Step& step : steps) {
            window.recorder.Clear();
            window.printService->defaultPrinter = step.printer;
            window.printService->lookupFailure = QString::fromUtf8(step.lookupFailure);
            window.printService->takesJobs = step.takesJobs;
            window.printService->documentCopy.clear();
            window.frm->ActPrint->trigger();
            // The print service is asked for the printer at every print, and given a job only where
            // there is one to give.
            QVERIFY2(window.printService->Lookups() == ++asked, step.name);
            const bool handedOver = step.printer && step.lookupFailure[0] == 0 && step.printer->papers.size() == 3;
            handed += handedOver;
            QVERIFY2(window.printService->Submitted().size() == handed, step.name);
            if (!step.message) {
                QVERIFY2(window.recorder.Messages().empty(), step.name);
                continue;
            }
            QVERIFY2(window.recorder.Messages().size() == 1, step.name);
            const TMessage& message = window.recorder.Messages().front();
            QCOMPARE(QString::fromStdString(message.text), QString::fromUtf8(step.message));
            QCOMPARE(message.caption, std::string("TavmeterV1.2"));
            QCOMPARE(message.icon, TMsgIcon::Warning);
        }
        // Every job handed over goes by the report's title, on the paper chosen, by the queue's name.
        for (const TPrintJob& job : window.printService->Submitted()) {
            QCOMPARE(job.title, QStringLiteral("预览试验报告"));
            QCOMPARE(job.queue, QStringLiteral("Office"));
            QCOMPARE(job.media, kRoll.key());
        }
    }

    void aPrintServiceThatDoesNotAnswerNeverFreezesTheWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("jobHeld");     // else the lookup of the printer
        QTest::addColumn<QString>("cancel");   // how the operator ends the wait: its Cancel, closing its window, or not
        QTest::addColumn<QString>("tip");      // of the progress window
        QTest::addColumn<QString>("message");  // none: no message
        const QString lookingUp = QStringLiteral("正在查询打印机，请稍候...");
        const QString handingOver = QStringLiteral("正在把报告交给打印机，请稍候...");
        QTest::newRow("print, the printer") << "print" << false << "" << lookingUp
                                            << QStringLiteral("没有取得打印机，不能打印报告！\r\r原因：打印服务在5秒内没有应答。\r\r"
                                                              "请检查打印服务，或用“打印预览”查看报告。");
        QTest::newRow("print, the printer, cancelled") << "print" << false << "button" << lookingUp << QString();
        QTest::newRow("print, the printer, its window closed") << "print" << false << "close" << lookingUp << QString();
        QTest::newRow("print, the job") << "print" << true << "" << handingOver
                                        << QStringLiteral("打印失败！\r\r打印机：PDF\r原因：打印服务在10秒内没有应答，报告没有打印。");
        QTest::newRow("print, the job, cancelled") << "print" << true << "button" << handingOver << QString();
        QTest::newRow("print, the job, its window closed") << "print" << true << "close" << handingOver << QString();
        QTest::newRow("preview") << "preview" << false << "" << lookingUp
                                 << QStringLiteral("没有取得打印机的纸张，报告按A4纵向预览。\r\r原因：打印服务在5秒内没有应答。");
        QTest::newRow("page set-up") << "page set-up" << false << "" << lookingUp
                                     << QStringLiteral("页面设置出错！\r\r原因：打印服务在5秒内没有应答。");
        QTest::newRow("page set-up, its window closed") << "page set-up" << false << "close" << lookingUp << QString();
    }

    void aPrintServiceThatDoesNotAnswerNeverFreezesTheWindow()
    {
        QFETCH(QString, command);
        QFETCH(bool, jobHeld);
        QFETCH(QString, cancel);
        QFETCH(QString, tip);
        QFETCH(QString, message);
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        const QString file = window.folder.Path() + QStringLiteral("late.pdf");
        window.UsePdfPrinter(file, QPageSize(QPageSize::Letter), QPageLayout::Portrait);
        (jobHeld ? window.printService->holdJobs : window.printService->holdLookups) = true;
        bool setUpOpened = false;
        window.commands->DlgPrinterSetup = [&setUpOpened](const TDefaultPrinter&, const TReportSheet&, QWidget*) {
            setUpOpened = true;
            return std::optional<TReportSheet>();
        };
        std::optional<TReportVariant> previewed;
        if (command == "preview")
            WhenPreviewShows(window.commands, [&previewed](TFrmPreview& preview) {
                previewed = preview.Report()->Variant();
                preview.close();
            });
        window.frm->show();

        // A second into the wait the window still runs its events: the progress window shows the
        // request and its Cancel, and the main window repaints. No other command starts meanwhile,
        // whatever the operator clicks or types in the main window; Cancel and the window's close
        // still reach the progress window.
        bool running = true, answered = false, userInfoOpened = false;
        window.frm->InstallSetUpDialog([&userInfoOpened](int) { userInfoOpened = true; });
        int paints = 0;
        QString shownTip;
        TEventCounter counter(window.frm.get(), QEvent::Paint, paints);
        QTimer::singleShot(1000, [&] {
            answered = running;
            for (QAction* other : {window.frm->ActUserInfo, window.frm->ActPrint, window.frm->ActPrintView})
                QTest::mouseClick(window.frm->findChild<QToolBar*>()->widgetForAction(other), Qt::LeftButton);
            QTest::keyClick(window.frm.get(), Qt::Key_F, Qt::AltModifier);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* process = qobject_cast<TFrmProcess*>(top); process && process->isVisible()) {
                    shownTip = process->lblTip->text();
                    window.frm->repaint();
                    if (cancel == "button") QTest::mouseClick(process->BtnCancel, Qt::LeftButton);
                    if (cancel == "close") process->windowHandle()->close();
                }
        });
        QAction* action = command == "print" ? window.frm->ActPrint : command == "preview" ? window.frm->ActPrintView : window.frm->ActPageSet;
        action->trigger();
        running = false;
        QVERIFY(answered);
        QCOMPARE(shownTip, tip);
        QVERIFY(paints > 0);
        if (message.isEmpty()) {
            QVERIFY(window.recorder.Messages().empty());
        } else {
            QCOMPARE(window.recorder.Messages().size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(window.recorder.Messages().front().text), message);
            QCOMPARE(window.recorder.Messages().front().caption, std::string("TavmeterV1.2"));
        }
        QVERIFY(!setUpOpened);
        QVERIFY(!userInfoOpened);
        QCOMPARE(window.printService->Lookups(), 1);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // A preview still shows, on the report's own A4; a print given up on never prints.
        QCOMPARE(previewed, command == "preview" ? std::optional(TReportVariant::A4Portrait) : std::nullopt);
        window.printService->holdLookups = window.printService->holdJobs = false;
        QTest::qWait(200);
        QVERIFY(window.printService->Submitted().empty());
        QVERIFY(!QFile::exists(file));

        // The service answers again: the next print works.
        window.recorder.Clear();
        window.frm->ActPrint->trigger();
        QVERIFY(window.recorder.Messages().empty());
        QVERIFY(PrintedOn(file, kLetterPortrait));
    }
};

QTEST_MAIN(ReportPrintTest)
#include "ReportPrintTest.moc"
