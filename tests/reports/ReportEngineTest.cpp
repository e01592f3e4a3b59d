// The banded-report engine: the one scale from design pixels to the paper, which controls print,
// the vertical font, the printer's paper as a report reads it, and the preview control.
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "PageInk.h"
#include "PdfTools.h"
#include "platform/report/TReport.h"
#include "platform/report/TReportPreview.h"
#include "platform/report/TReportPrinter.h"

void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace {

TEST(ReportEngine, DesignPixelsAreA96thOfAnInchFromTheMargins)
{
    TReport report;  // A4 portrait, 10 mm margins
    report.TitleBand.Height = 20;
    report.DetailBand.Height = 100;
    auto& rule = report.DetailBand.Add<TReportShape>(QStringLiteral("rule"));
    rule.Left = 96;  // one inch: 25.4 mm
    rule.Top = 48;   // half an inch below the title band
    rule.Width = 96;
    rule.Height = 1;
    // 254 dots per inch: ten dots a millimetre.
    const QImage page = report.RenderPage(1, 254);
    ASSERT_EQ(page.size(), QSize(2100, 2970));
    // Across: 10 mm margin + 25.4 mm = 354 dots, for 254 dots. Down: 10 mm + (20 + 48) / 96 inch
    // = 10 + 17.99 mm, about dot 280, one design pixel (2.6 dots) thick.
    EXPECT_EQ(InkBounds(page), QRect(354, 280, 254, 3));
}

TEST(ReportEngine, RulesStayVisibleAtEveryZoom)
{
    TReport report;
    report.DetailBand.Height = 100;
    auto& across = report.DetailBand.Add<TReportShape>(QStringLiteral("across"));
    across.Width = 300;
    across.Height = 1;
    auto& down = report.DetailBand.Add<TReportShape>(QStringLiteral("down"));
    down.Left = 137;
    down.Width = 1;
    down.Height = 60;
    for (const int dotsPerInch : {20, 30, 48, 72, 86, 96}) {
        const QImage page = report.RenderPage(1, dotsPerInch);
        const double scale = dotsPerInch / 96.0;
        const int x = static_cast<int>(std::lround((37.8 + 137) * scale));  // 10 mm margin + Left
        const int y = static_cast<int>(std::lround((37.8 + 30) * scale));
        int ink = 0;
        for (int dx = -1; dx <= 1; ++dx) ink += page.pixel(x + dx, y) != qRgb(255, 255, 255);
        EXPECT_GE(ink, 1) << dotsPerInch;
        EXPECT_EQ(InkBounds(page).height(), static_cast<int>(std::lround(60 * scale))) << dotsPerInch;
    }
}

TEST(ReportEngine, AControlBelowItsBandIsNotPrinted)
{
    TReport report;
    report.DetailBand.Height = 920;
    auto& below = report.DetailBand.Add<TReportLabel>(QStringLiteral("below"));
    below.Caption = QStringLiteral("结束");
    below.Top = 1000;
    EXPECT_TRUE(report.PrintedExtents().empty());
    EXPECT_TRUE(InkBounds(report.RenderPage(1, 96)).isEmpty());
    below.Top = 900;  // inside the band; it runs on below it
    ASSERT_EQ(report.PrintedExtents().size(), 1u);
    EXPECT_FALSE(InkBounds(report.RenderPage(1, 96)).isEmpty());
}

TEST(ReportEngine, HiddenRulesAndEmptyLabelsPaintNothing)
{
    TReport report;
    report.DetailBand.Height = 100;
    auto& rule = report.DetailBand.Add<TReportShape>(QStringLiteral("rule"));
    rule.Width = 100;
    rule.Height = 0;
    auto& invisible = report.DetailBand.Add<TReportShape>(QStringLiteral("invisible"));
    invisible.Width = invisible.Height = 50;
    invisible.Visible = false;
    report.DetailBand.Add<TReportLabel>(QStringLiteral("blank"));
    EXPECT_TRUE(report.PrintedExtents().empty());
    EXPECT_TRUE(InkBounds(report.RenderPage(1, 96)).isEmpty());
}

TEST(ReportEngine, TheVerticalFontTurnsEachGlyphAQuarterToTheLeft)
{
    // "一" is one horizontal stroke: upright it is wide and flat, turned it stands tall and narrow.
    const auto strokeOf = [](const QString& family) {
        TReport report;
        report.DetailBand.Height = 100;
        auto& label = report.DetailBand.Add<TReportLabel>(QStringLiteral("glyph"));
        label.Caption = QStringLiteral("一");
        label.Font = {family, 40.0, false, qRgb(0, 0, 0)};
        return InkBounds(report.RenderPage(1, 96));
    };
    const QRect upright = strokeOf(QStringLiteral("宋体"));
    const QRect turned = strokeOf(QStringLiteral("@宋体"));
    ASSERT_FALSE(upright.isEmpty());
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_GT(upright.width(), 4 * upright.height());
    EXPECT_GT(turned.height(), 4 * turned.width());
}

TEST(ReportEngine, AnAutoSizeLabelIsAsLargeAsItsLines)
{
    TReportLabel label(QStringLiteral("label"));
    label.Font = {QStringLiteral("Arial"), 12.0, false, qRgb(0, 0, 0)};
    label.Caption = QStringLiteral("A");
    label.SetHeightMm(0.1);  // limits nothing
    const QRectF one = label.Extent();
    label.Caption = QStringLiteral("A\r\nB\rC\nD");
    const QRectF four = label.Extent();
    EXPECT_EQ(label.Lines().size(), 4);
    EXPECT_LT(four.width(), 2 * one.width());  // the widest line, not all of them
    EXPECT_GT(four.height(), 3.5 * one.height());
    EXPECT_GT(one.height(), 12.0 * 96 / 72);  // 12 pt is 16 design pixels
}

// A fixed-size label alone on an A4 page at 192 dots per inch: where the page has ink, and the
// label's rectangle on the page, in dots.
struct TLabelInk {
    QRect ink;
    QRectF box;
};
struct TFixedLabel {
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 60;
    int height = 13;
    double points = 8.0;
    bool narrowToFit = false;
};
TReport ReportOf(const TFixedLabel& fixed)
{
    TReport report;  // 10 mm margins, no title band
    report.DetailBand.Height = 200;
    auto& label = report.DetailBand.Add<TReportLabel>(QStringLiteral("label"));
    label.Caption = fixed.caption;
    label.Font = {QStringLiteral("Arial"), fixed.points, false, qRgb(0, 0, 0)};
    label.AutoSize = false;
    label.Alignment = fixed.alignment;
    label.NarrowToFit = fixed.narrowToFit;
    label.Left = 100;
    label.Top = 20;
    label.Width = fixed.width;
    label.Height = fixed.height;
    return report;
}
TLabelInk PaintFixedLabel(const QString& caption, Qt::Alignment alignment, int width, int height)
{
    const TReport report = ReportOf({caption, alignment, width, height});
    const TReportElement& label = *report.DetailBand.Elements().front();
    // 10 mm is 37.795 design pixels, each two dots here.
    const double margin = 10.0 / 25.4 * 96.0;
    const QRectF box(2 * (margin + 100), 2 * (margin + 20), 2 * width, 2 * label.Extent().height());
    return {InkBounds(report.RenderPage(1, 192)), box};
}

TEST(ReportEngine, AFixedSizeLabelCutsItsTextAtItsWidthKeepingItsAlignment)
{
    const QString longText = QStringLiteral("变电站十千伏出线二号间隔");  // 12 glyphs of 10.7 pixels in 60
    struct Case {
        const char* name;
        QString caption;
        Qt::Alignment alignment;
        bool reachesLeft, reachesRight, centred;
    };
    const Case cases[] = {
        {"long, left", longText, Qt::AlignLeft, true, true, false},
        {"long, right", longText, Qt::AlignRight, true, true, false},
        {"long, centred", longText, Qt::AlignHCenter, true, true, false},
        {"short, left", QStringLiteral("站"), Qt::AlignLeft, true, false, false},
        {"short, right", QStringLiteral("站"), Qt::AlignRight, false, true, false},
        {"short, centred", QStringLiteral("站"), Qt::AlignHCenter, false, false, true},
    };
    constexpr double kNear = 4.0;  // dots: a glyph's own white edge
    for (const Case& c : cases) {
        const auto [ink, box] = PaintFixedLabel(c.caption, c.alignment, 60, 13);
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        EXPECT_TRUE(box.toAlignedRect().contains(ink)) << c.name << ": ink " << ink.x() << "," << ink.y() << " "
                                                       << ink.width() << "x" << ink.height() << " outside "
                                                       << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        EXPECT_EQ(ink.left() - box.left() < kNear, c.reachesLeft) << c.name;
        EXPECT_EQ(box.right() - (ink.right() + 1) < kNear, c.reachesRight) << c.name;
        if (c.centred) {
            EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, box.center().x(), kNear) << c.name;
        }
    }
}

TEST(ReportEngine, AFixedSizeLabelShowsTheLinesThatFitWholeAndAlwaysTheFirst)
{
    // 8 pt lines stand about 12 design pixels apart: 30 pixels hold two and part of a third, which is
    // left out rather than cut across, on paper as in the preview.
    const auto [four, box] = PaintFixedLabel(QStringLiteral("变\n电\n站\n间"), Qt::AlignLeft, 60, 30);
    EXPECT_TRUE(box.toAlignedRect().contains(four));
    EXPECT_GT(four.height(), 2 * 2 * 10);  // more than one line shows
    EXPECT_EQ(four, PaintFixedLabel(QStringLiteral("变\n电"), Qt::AlignLeft, 60, 30).ink);
    for (const int dotsPerInch : {96, 1200}) {
        EXPECT_EQ(InkBounds(ReportOf({QStringLiteral("变\n电\n站\n间"), Qt::AlignLeft, 60, 30}).RenderPage(1, dotsPerInch)),
                  InkBounds(ReportOf({QStringLiteral("变\n电"), Qt::AlignLeft, 60, 30}).RenderPage(1, dotsPerInch)))
            << dotsPerInch;
    }

    // A label set lower than its font (the strip's cells are 0.2 mm high) shows its first line whole.
    const auto [one, line] = PaintFixedLabel(QStringLiteral("变\n电"), Qt::AlignLeft, 60, 1);
    EXPECT_GT(line.height(), 2 * 10.0);
    EXPECT_TRUE(line.toAlignedRect().contains(one));
    EXPECT_GT(one.height(), 2 * 7);  // the glyph, not a sliver of it
}

// How many upright strokes a scan line across the middle of the ink meets.
int StrokesAcross(const QImage& page)
{
    const QRect ink = InkBounds(page);
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(ink.center().y()));
    int strokes = 0;
    bool inStroke = false;
    for (int x = ink.left(); x <= ink.right(); ++x) {
        const bool dark = qGray(line[x]) < 160;
        strokes += dark && !inStroke;
        inStroke = dark;
    }
    return strokes;
}

TEST(ReportEngine, ALabelThatNarrowsToFitShowsItsWholeLine)
{
    // Ten bars of 20 pt stand about 9 design pixels apart: 90 pixels, of which 45 show when cut.
    const QString bars = QStringLiteral("||||||||||");
    for (const int dotsPerInch : {192, 1200}) {
        const QImage narrowed = ReportOf({bars, Qt::AlignLeft, 45, 30, 20.0, true}).RenderPage(1, dotsPerInch);
        EXPECT_EQ(StrokesAcross(narrowed), 10) << dotsPerInch;
        const QImage cut = ReportOf({bars, Qt::AlignLeft, 45, 30, 20.0, false}).RenderPage(1, dotsPerInch);
        EXPECT_LE(StrokesAcross(cut), 6) << dotsPerInch;
        // Inside its rectangle: from Left 100 to 145, 10 mm in.
        const double dotsPerPixel = dotsPerInch / 96.0, margin = 10.0 / 25.4 * 96.0;
        const QRect ink = InkBounds(narrowed);
        EXPECT_GE(ink.left(), std::floor((margin + 100) * dotsPerPixel)) << dotsPerInch;
        EXPECT_LE(ink.right(), std::ceil((margin + 145) * dotsPerPixel)) << dotsPerInch;
    }
    // A line that fits keeps its width and its alignment.
    const QImage fits = ReportOf({QStringLiteral("|||"), Qt::AlignRight, 45, 30, 20.0, true}).RenderPage(1, 192);
    EXPECT_EQ(StrokesAcross(fits), 3);
    EXPECT_LT(InkBounds(fits).width(), 2 * 30);
    EXPECT_GT(InkBounds(fits).left(), 2 * (10.0 / 25.4 * 96.0 + 100) + 2 * 15);
}

TEST(ReportEngine, TheSheetsPaperChoosesTheReportsLayout)
{
    // Queues give their sizes rounded their own way: a PPD's A4 is 595 x 842 points.
    struct Case {
        const char* name;
        QPageSize size;
        bool isA4;
    };
    const Case cases[] = {
        {"A4", QPageSize(QPageSize::A4), true},
        {"A4 in whole points", QPageSize(QSizeF(595, 842), QPageSize::Point, QString(), QPageSize::ExactMatch), true},
        {"A4 of a queue in hundredths", QPageSize(QSizeF(209.9, 297.04), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), true},
        {"Letter", QPageSize(QPageSize::Letter), false},
        {"a millimetre wider", QPageSize(QSizeF(211, 297), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), false},
        {"the roll", QPageSize(QSizeF(55, 220), QPageSize::Millimeter), false},
    };
    for (const Case& c : cases) {
        const TReportSheet sheet{TQueuePaper{QStringLiteral("any"), c.size}, QPageLayout::Landscape};
        EXPECT_EQ(sheet.IsA4(), c.isA4) << c.name;
    }
}

TEST(ReportEngine, TheSheetOnAPrinterIsThePageSetUpsChoiceThereElseTheQueuesOwn)
{
    const TQueuePaper a4{QStringLiteral("iso_a4_210x297mm"), QPageSize(QPageSize::A4)};
    const TQueuePaper letter{QStringLiteral("na_letter_8.5x11in"), QPageSize(QPageSize::Letter)};
    const TDefaultPrinter office{QStringLiteral("Office"), {a4, letter}, letter, QPageLayout::Landscape};
    const TDefaultPrinter raw{QStringLiteral("Raw"), {}, std::nullopt, QPageLayout::Portrait};
    TReportPrinter printer;

    // The queue's own: its default paper and orientation; A4, the report's own, where it names none.
    TSheetOnPrinter sheet = printer.SheetOf(office);
    ASSERT_TRUE(sheet.sheet);
    EXPECT_EQ(sheet.sheet->paper.keyword, letter.keyword);
    EXPECT_EQ(sheet.sheet->orientation, QPageLayout::Landscape);
    sheet = printer.SheetOf(raw);
    ASSERT_TRUE(sheet.sheet);
    EXPECT_TRUE(sheet.sheet->IsA4());
    EXPECT_EQ(sheet.sheet->orientation, QPageLayout::Portrait);

    // A set-up confirmed as it opened chooses nothing: the queue's default is followed when it changes.
    TReportSheet opened = printer.SetUpSheetOf(office);
    EXPECT_EQ(opened.paper.keyword, letter.keyword);
    printer.ConfirmSetUp(office, opened, opened);
    TDefaultPrinter onA4 = office;
    onA4.paper = a4;
    EXPECT_EQ(printer.SheetOf(onA4).sheet->paper.keyword, a4.keyword);

    // A choice holds on its printer only, and is the paper the queue offers by that name now.
    printer.ConfirmSetUp(office, printer.SetUpSheetOf(office), TReportSheet{a4, QPageLayout::Portrait});
    sheet = printer.SheetOf(office);
    ASSERT_TRUE(sheet.sheet);
    EXPECT_EQ(sheet.sheet->paper.keyword, a4.keyword);
    EXPECT_EQ(sheet.sheet->orientation, QPageLayout::Portrait);
    EXPECT_EQ(printer.SheetOf(raw).sheet->orientation, QPageLayout::Portrait);

    // Chosen, then no longer offered: no sheet, and the paper's name to say so. The set-up opens on
    // the queue's own there, and confirmed so it gives up the choice: the queue's own holds from now
    // on, also once the paper is offered again.
    TDefaultPrinter changed = office;
    changed.papers = {letter};
    sheet = printer.SheetOf(changed);
    EXPECT_FALSE(sheet.sheet);
    EXPECT_EQ(sheet.missingPaper, QStringLiteral("A4"));
    opened = printer.SetUpSheetOf(changed);
    EXPECT_EQ(opened.paper.keyword, letter.keyword);
    EXPECT_EQ(opened.orientation, QPageLayout::Landscape);
    printer.ConfirmSetUp(changed, opened, opened);
    sheet = printer.SheetOf(office);
    ASSERT_TRUE(sheet.sheet);
    EXPECT_EQ(sheet.sheet->paper.keyword, letter.keyword);
    EXPECT_EQ(sheet.sheet->orientation, QPageLayout::Landscape);
}

TEST(ReportEngine, APdfForThePrinterPutsTheReportOnItsSheetFromTheCorner)
{
    TReport report;
    report.ReportTitle = QStringLiteral("预览试验报告");
    report.Paper.custom = true;
    report.Paper.sizeMm = QSizeF(55, 220);
    report.Paper.orientation = QPageLayout::Landscape;
    report.Paper.marginsMm = QMarginsF();
    report.DetailBand.Height = 200;
    auto& label = report.DetailBand.Add<TReportLabel>(QStringLiteral("label"));
    label.Caption = QStringLiteral("Corner");
    label.Left = 40;  // 30 points from the edge
    label.Top = 20;
    // Far along the strip's row: beyond 220 mm, where only a wider sheet has room.
    auto& far = report.DetailBand.Add<TReportLabel>(QStringLiteral("far"));
    far.Caption = QStringLiteral("Beyond");
    far.Left = 900;
    far.Top = 20;
    const QString file = QDir::temp().filePath(QStringLiteral("tav-report-engine-%1.pdf").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(report.WritePdf(file, QPageSize(QPageSize::Letter)));
    const pdf::TInfo info = pdf::Info(file);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.sizePoints.width(), 792, 0.5);  // Letter, laid landscape as the report
    EXPECT_NEAR(info.sizePoints.height(), 612, 0.5);
    EXPECT_EQ(pdf::Text(file).contains(QStringLiteral("Beyond")), true);
    const std::optional<QPointF> corner = pdf::WordAt(file, QStringLiteral("Corner"));
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->x(), 30, 1.0);
    QFile::remove(file);

    // A file that cannot be written says so.
    EXPECT_FALSE(report.WritePdf(QStringLiteral("/no-such-folder/report.pdf"), QPageSize(QPageSize::A4)));
}

// Pages of a given paper, numbered; nothing painted.
class TBlankPages : public TReportPages {
public:
    TBlankPages(int count, QSizeF mm) : count_(count), mm_(mm) {}
    int PageCount() const override { return count_; }
    QSizeF PageSizeMm(int) const override { return mm_; }
    void PaintPage(QPainter&, int) const override {}

private:
    int count_;
    QSizeF mm_;
};

class ReportPreview : public ::testing::Test {
protected:
    // Sizes the control so that its page area is exactly Client.
    void SizeClient(QSize client)
    {
        preview.resize(client);
        preview.resize(client + (client - preview.ClientSize()));
        ASSERT_EQ(preview.ClientSize(), client);
    }
    TReportPreview preview;
};

TEST_F(ReportPreview, ZoomsToTheWholePageAndToItsWidth)
{
    const TBlankPages portrait(1, QSizeF(210, 297));  // 793.70 x 1122.52 pixels at 100 %
    preview.SetPages(&portrait);
    ASSERT_NO_FATAL_FAILURE(SizeClient(QSize(600, 400)));
    EXPECT_EQ(preview.Zoom(), 100);
    // Fit: 95 x min(600 / 793.70, 400 / 1122.52) = 95 x 0.35634 = 33.85. Width: 90 x 0.75595 = 68.04.
    EXPECT_EQ(preview.FitZoom(), 34);
    EXPECT_EQ(preview.WidthZoom(), 68);

    const TBlankPages landscape(1, QSizeF(297, 210));
    preview.SetPages(&landscape);
    // Fit: 95 x min(600 / 1122.52, 400 / 793.70) = 95 x 0.50397 = 47.88. Width: 90 x 0.53451 = 48.11.
    EXPECT_EQ(preview.FitZoom(), 48);
    EXPECT_EQ(preview.WidthZoom(), 48);

    // The page is shown at the zoom: 48 % of 1122.52 x 793.70 pixels.
    preview.SetZoom(48);
    const QWidget* image = preview.widget();
    EXPECT_NEAR(image->width(), 538.8, 1.5);
    EXPECT_NEAR(image->height(), 381.0, 1.5);
}

TEST_F(ReportPreview, PagesAnnounceThemselvesFromTheEventLoopAndStayInRange)
{
    const TBlankPages three(3, QSizeF(210, 297));
    QSignalSpy available(&preview, &TReportPreview::PageAvailable);
    preview.SetPages(&three);
    EXPECT_EQ(available.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(available.count(), 3);
    EXPECT_EQ(available.at(2).at(0).toInt(), 3);

    preview.SetPageNumber(5);
    EXPECT_EQ(preview.PageNumber(), 3);
    preview.SetPageNumber(0);
    EXPECT_EQ(preview.PageNumber(), 1);

    // Pages given and taken back before the loop ran are never announced.
    preview.SetPages(&three);
    preview.SetPages(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(available.count(), 3);
}

}  // namespace
