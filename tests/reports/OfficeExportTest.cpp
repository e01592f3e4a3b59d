// The Word and Excel exports from the menu to the file, read back cell by cell for every column
// layout; what a missing or broken template, a folder that takes no file and Cancel at each step
// leave behind; and both documents opened by LibreOffice.
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QLayout>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include <sys/stat.h>

#include "HandBuiltZip.h"
#include "LibreOffice.h"
#include "PdfTools.h"
#include "OfficeReaders.h"
#include "OfficeWindow.h"
#include "QtChecks.h"
#include "core/GbkText.h"
#include "reports/ChartPicture.h"
#include "reports/ExcelExport.h"
#include "ui/UChartPanel.h"
#include "ui/UProcess.h"
#include "ui/UQtMainThread.h"

namespace {

// A value column of the break rows as the exports must write it: the caption above it, the
// result-model column it shows and the unit pattern of each document ("%1" the trimmed value).
struct TExpectedColumn {
    // Text the Word table must hold in row 6, and the sheet in row 8, above this column's break
    // cells; wordReportHoldsEveryCellOfTheLayout and excelReportHoldsEveryCellOfTheLayout both
    // compare against it.
    QString caption;
    // Key handed to BreakInput, so two captions may read the same input: kBounce, kInsertion and
    // kResistive all take "Ts", and kCount and kResistance both take "Tc".
    QString column;
    // QString::arg pattern for the Word cell. Several Word patterns put two blanks before the
    // unit, so kCount turns break 4 into "4  次" where Excel writes "4 次".
    QString word;
    // Every Excel pattern below has exactly one blank before its unit, so the same break reads
    // differently in the two documents.
    QString excel;
};
using TExpectedColumns = QList<TExpectedColumn>;

// Every row of AddLayouts starts with this column. Its input is "G", so break 1 reads "101.1 ms"
// and break 12 reads "112.1 ms".
const TExpectedColumn kTime{QStringLiteral("时间"), QStringLiteral("G"), QStringLiteral("%1 ms"), QStringLiteral("%1 ms")};
// Break 3 of "Ts" is blanks only, so that cell must come out empty in both documents, with no bare
// " ms".
const TExpectedColumn kBounce{QStringLiteral("弹跳"), QStringLiteral("Ts"), QStringLiteral("%1 ms"), QStringLiteral("%1 ms")};
// The input is a plain integer, so there is no decimal part, e.g. "7  次" in Word for break 7.
const TExpectedColumn kCount{QStringLiteral("次数"), QStringLiteral("Tc"), QStringLiteral("%1  次"), QStringLiteral("%1 次")};
// "Jd" is not one of the other four names, so it takes BreakInput's last branch: break 5 reads
// "5.5 ms". Only the close-open and open-close-open layouts list this column.
const TExpectedColumn kMetalShort{QStringLiteral("金短"), QStringLiteral("Jd"), QStringLiteral("%1  ms"), QStringLiteral("%1 ms")};
// Same input as kBounce under another caption; only the "resistor close" layout uses it.
const TExpectedColumn kInsertion{QStringLiteral("投入"), QStringLiteral("Ts"), QStringLiteral("%1 ms"), QStringLiteral("%1 ms")};
// "Tx" gives values such as "7.4" for break 7, written "7.4 ms".
const TExpectedColumn kCutOut{QStringLiteral("切出"), QStringLiteral("Tx"), QStringLiteral("%1 ms"), QStringLiteral("%1 ms")};
// Reads the integer "Tc" input, like kCount, but with the Ω unit; the Word pattern again has two
// blanks.
const TExpectedColumn kResistance{QStringLiteral("合阻"), QStringLiteral("Tc"), QStringLiteral("%1  Ω"), QStringLiteral("%1 Ω")};
// Used only by the "graphite" layout, so it is the second of just two columns there.
const TExpectedColumn kResistive{QStringLiteral("阻触时间"), QStringLiteral("Ts"), QStringLiteral("%1 ms"), QStringLiteral("%1 ms")};

// The cell of break k (1..12) in a column as put on screen: break 2's time has blanks around it,
// break 3's second column holds blanks only.
QString BreakInput(const QString& column, int k)
{
    // Break 2 is padded on both sides so the exports' trimming shows. Other breaks give 100 + k
    // with ".1", e.g. k = 12 gives "112.1".
    if (column == QLatin1String("G")) return k == 2 ? QStringLiteral("  102.1 ") : QStringLiteral("%1.1").arg(100 + k);
    // Break 3 holds blanks alone, so after trimming it must produce an empty cell rather than a
    // unit on its own.
    if (column == QLatin1String("Ts")) return k == 3 ? QStringLiteral("   ") : QStringLiteral("%1.2").arg(k);
    if (column == QLatin1String("Tc")) return QString::number(k);
    if (column == QLatin1String("Tx")) return QStringLiteral("%1.4").arg(k);
    // Fallback for any other name; ShowTest reaches it only with "Jd".
    return QStringLiteral("%1.5").arg(k);
}

// The text a report cell must hold for break k, given the document's pattern and the column's
// input.
QString BreakExpected(const QString& pattern, const QString& column, int k)
{
    // Trims as the exports must: "  102.1 " becomes "102.1" before the unit is added.
    const QString value = BreakInput(column, k).trimmed();
    // An input that trims to nothing gives an empty QString and not the pattern with an empty %1;
    // e.g. "Ts" at k = 3 yields "", not " ms".
    return value.isEmpty() ? QString() : pattern.arg(value);
}

// Header edits typed by name in ShowTest. The blanks around " ZN63A-12 " must survive untrimmed:
// Word cell (1,2) and Excel B3 expect them as typed.
const std::pair<const char*, const char*> kHeaderInput[] = {
    {"EdtDuanluType", " ZN63A-12 "}, {"EdtDuanluAddr", "西郊变 10kV"}, {"EdtDuanluCoop", "平高电气"},
    {"EdtDuanluNum", "A2024-0817"},  {"EdtDuanluDate", "2024-08"},     {"EdtUserCoop", "检修公司"},
    {"EdtTestUser", "张工"},         {"EdtTestDate", "2026-03-12"},
};
// Two lines joined by a newline. Word cell (4,4) and Excel G6 expect the newline kept, and G6 must
// wrap.
const char* const kRemark = "分闸线圈已更换\n复测合格";

// Summary edits set with Show and not typed. The empty EdtReboundDistance and the blank-only
// EdtTrigR must give empty cells with no unit (Word (16,7) and (9,9), Excel G18 and I11). The
// blanks of " 合分 " stay.
const std::pair<const char*, const char*> kSummaryInput[] = {
    {"EdtAx", "0.3"},           {"EdtBx", "0.4"},           {"EdtCx", "0.5"},
    {"Edt3x", "1.2"},           {"EdtFk", "25.0"},          {"EdtAlldistance", "45.3"},
    {"EdtOpenDistance", "33.0"}, {"EdtOverDistance", "12.3"}, {"EdtExcessDistance", "1.1"},
    {"EdtReboundDistance", ""}, {"EdtSpeed", "3.42"},       {"EdtMaxSpeed", "4.05"},
    {"EdtActMode", " 合分 "},   {"EdtVoltage", "219"},      {"EdtTrigCurrent", "1.52"},
    {"EdtTrigR", "   "},        {"EdtWLTime", "300.0"},     {"EdtFh", "45.6"},
    {"EdtcH", "340.2"},         {"EdtJDTime", "32.5"},      {"EdtCFTime", "30.1"},
    {"EdtHZTime", "60.2"},      {"EdtZFTime", "28.7"},
};

// Table 1 of the Word report outside the break columns: (row, column, text).
struct TExpectedCell {
    // One-based row of the table, or of the sheet after Reference turns it into a cell name.
    int row;
    // One-based column; for the sheet, 1 is "A".
    int column;
    // UTF-8 text, turned into a QString before each comparison.
    const char* text;
};
const TExpectedCell kWordFixedCells[] = {
    {1, 2, " ZN63A-12 "}, {2, 2, "西郊变 10kV"}, {3, 2, "平高电气"}, {4, 2, "A2024-0817"}, {5, 2, "2024-08"},
    {1, 4, "检修公司"}, {2, 4, "张工"}, {3, 4, "2026-03-12"}, {4, 4, "分闸线圈已更换\n复测合格"},
    {6, 7, "0.3 ms"}, {7, 7, "0.4 ms"}, {8, 7, "0.5 ms"}, {9, 7, "1.2 ms"}, {10, 7, "25.0 ms"}, {11, 7, ""},
    {12, 7, "45.3 mm"}, {13, 7, "33.0 mm"}, {14, 7, "12.3 mm"}, {15, 7, "1.1 mm"}, {16, 7, ""},
    {17, 7, "3.42 m/s"}, {18, 7, "4.05 m/s"},
    {6, 9, " 合分 "}, {7, 9, "219 V"}, {8, 9, "1.52 A"}, {9, 9, ""}, {10, 9, ""}, {11, 9, ""},
    {12, 9, "300.0  ms"}, {13, 9, "45.6  ms"}, {14, 9, "340.2  ms"}, {15, 9, "32.5  ms"}, {16, 9, "30.1  ms"},
    {17, 9, "60.2  ms"}, {18, 9, "28.7  ms"},
    // The template's own captions stay.
    {1, 1, "型号规格"}, {1, 3, "试验单位"}, {4, 3, "备    注"}, {6, 1, "断口"}, {7, 1, "A1"}, {18, 1, "C4"},
    {6, 6, "A 相同期"}, {11, 6, ""}, {18, 6, "最大速度"}, {6, 8, "动作方式"}, {18, 8, "再分时间"},
};

// The sheet puts its title in row 1, the header in rows 3 to 7, captions in row 8 and the twelve
// breaks A1 to C4 in rows 9 to 20. That is two rows lower than Word's table, which starts its
// header at row 1.
const TExpectedCell kExcelFixedCells[] = {
    {1, 1, "断路器动特性试验报告"},
    {3, 1, "型号规格"}, {3, 2, " ZN63A-12 "}, {4, 1, "地点 /线"}, {4, 2, "西郊变 10kV"}, {5, 1, "制造单位"},
    {5, 2, "平高电气"}, {6, 1, "出厂编号"}, {6, 2, "A2024-0817"}, {7, 1, "出厂日期"}, {7, 2, "2024-08"},
    {3, 6, "试验单位"}, {3, 7, "检修公司"}, {4, 6, "试验人员"}, {4, 7, "张工"}, {5, 6, "试验日期"},
    {5, 7, "2026-03-12"}, {6, 6, "备    注"}, {6, 7, "分闸线圈已更换\n复测合格"},
    {8, 1, "断口"}, {9, 1, "A1"}, {12, 1, "A4"}, {13, 1, "B1"}, {20, 1, "C4"},
    {8, 6, "A 相同期"}, {8, 7, "0.3 ms"}, {9, 6, "B 相同期"}, {9, 7, "0.4 ms"}, {10, 6, "C 相同期"}, {10, 7, "0.5 ms"},
    {11, 6, "三相同期"}, {11, 7, "1.2 ms"}, {12, 6, "辅开切时"}, {12, 7, "25.0 ms"}, {13, 6, ""}, {13, 7, ""},
    {14, 6, "总行程"}, {14, 7, "45.3 mm"}, {15, 6, "开距"}, {15, 7, "33.0 mm"}, {16, 6, "超行程"}, {16, 7, "12.3 mm"},
    {17, 6, "过冲行程"}, {17, 7, "1.1 mm"}, {18, 6, "反弹行程"}, {18, 7, ""}, {19, 6, "平均速度"}, {19, 7, "3.42 m/s"},
    {20, 6, "最大速度"}, {20, 7, "4.05 m/s"},
    {8, 8, "动作方式"}, {8, 9, " 合分 "}, {9, 8, "操作电压"}, {9, 9, "219 V"}, {10, 8, "线圈电流"}, {10, 9, "1.52 A"},
    {11, 8, "线圈电阻"}, {11, 9, ""}, {12, 8, ""}, {12, 9, ""}, {13, 8, ""}, {13, 9, ""},
    {14, 8, "无流时间"}, {14, 9, "300.0 ms"}, {15, 8, "分合时间"}, {15, 9, "45.6 ms"}, {16, 8, "重合时间"},
    {16, 9, "340.2 ms"}, {17, 8, "金短时间"}, {17, 9, "32.5 ms"}, {18, 8, "初分时间"}, {18, 9, "30.1 ms"},
    {19, 8, "合闸时间"}, {19, 9, "60.2 ms"}, {20, 8, "再分时间"}, {20, 9, "28.7 ms"},
};

// Only single-letter columns can be named, so the column must stay between 1 and 26; e.g. (8, 2)
// gives "B8". The tests here go no further than column 10.
std::string Reference(int row, int column) { return std::string(1, static_cast<char>('A' + column - 1)) + std::to_string(row); }

// Bytes as std::string, the form TZipPackage, TDocxReader and TXlsxReader read.
std::string ReadFileBytes(const QString& path) { return ReadBytes(path).toStdString(); }

// Calls Watch with the progress window as it shows and each time one of its bars moves.
class TProgressWatch : public QObject {
public:
    // The filter sits on the whole application, so it sees the Show of a progress window wherever
    // the export creates it.
    explicit TProgressWatch(std::function<void(TFrmProcess&)> watch) : FWatch(std::move(watch))
    {
        qApp->installEventFilter(this);
    }
    // Removes the filter. The valueChanged connections use this object as context, so Qt drops
    // them when it is destroyed.
    ~TProgressWatch() override { qApp->removeEventFilter(this); }

protected:
    // Lets every event through, and acts only on the first Show of each TFrmProcess.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* process = qobject_cast<TFrmProcess*>(watched);
        // Without the FWatched check, a window shown a second time would be connected again, and
        // Watch would run twice for each bar move.
        if (process != nullptr && event->type() == QEvent::Show && !FWatched.contains(process)) {
            FWatched << process;
            // Both bars are connected, because a cancel point such as (1, 3) is reached when
            // either one of them changes.
            for (QProgressBar* bar : {process->PBCount, process->PBProcess})
                connect(bar, &QProgressBar::valueChanged, this, [this, process] { FWatch(*process); });
            // Called at once on Show as well, so a point the bars already stand at when the window
            // appears is not missed.
            FWatch(*process);
        }
        return false;
    }

private:
    std::function<void(TFrmProcess&)> FWatch;
    // Kept only to test membership; the pointers are never dereferenced here.
    QList<TFrmProcess*> FWatched;
};

// Presses Cancel as the bars reach (Count, Progress), or as the window shows when they stand there
// already: the export notices it at the step that set them. Or closes the window there instead, as
// the window manager does, which is the same.
struct TCancelAt {
    // The lambda captures this, so the object must stay where it was made. pressed is declared
    // before watch and is therefore false before the filter is installed.
    TCancelAt(int count, int progress, bool byClosing = false)
        : watch([this, count, progress, byClosing](TFrmProcess& process) {
              // Acts only once, and only when both bars stand exactly at the chosen pair. Later
              // moves back through the same values press nothing.
              if (pressed || process.PBCount->value() != count || process.PBProcess->value() != progress) return;
              // Set before the press, so a bar move set off while the press is handled cannot
              // press a second time.
              pressed = true;
              // Closing goes through the QWindow, as a window manager would, instead of the Cancel
              // button.
              if (byClosing)
                  process.windowHandle()->close();
              else
                  process.BtnCancel->click();
          })
    {
    }
    bool pressed = false;
    TProgressWatch watch;
};

// True when any top-level TFrmProcess is still visible. A hidden one counts as gone.
bool ProgressWindowLeft()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<TFrmProcess*>(widget) != nullptr && widget->isVisible()) return true;
    return false;
}

// The test on screen with the texts above, laid out for a contact type and operation.
void ShowTest(TOfficeWindow& window, int touchType, int operateMode)
{
    window.LoadTest(3);
    window.SetMode(touchType, operateMode);
    // Header edits and the remark are typed as a user would; the summary and break cells are set
    // with Show.
    for (const auto& [name, text] : kHeaderInput) window.Type(name, QString::fromUtf8(text));
    window.Type("MemoRemark", QString::fromUtf8(kRemark));
    for (const auto& [name, text] : kSummaryInput) window.Show(name, text);
    // All five inputs are filled for all twelve breaks, whatever the layout. A column the layout
    // leaves out therefore has values on screen, and the report tests prove that they stay out of
    // the document.
    for (int k = 1; k <= kBreakCount; ++k)
        for (const char* column : {"G", "Ts", "Tc", "Tx", "Jd"})
            window.Show(TResultModel::ChanEdit(column, k), BreakInput(QString::fromLatin1(column), k).toStdString());
}


// Exports the test laid out for a contact type and operation through the menu entry Action into
// Path, checking the save dialog it asked and that it ran to its end unhindered.
[[nodiscard]] bool ExportLayout(TOfficeWindow& window, int touchType, int operateMode, QAction* action, const QString& path)
{
    // The screen is laid out again before each export, so the returned checks hold for this layout
    // alone.
    ShowTest(window, touchType, operateMode);
    window.Export(action, path);
    const QString suffix = QFileInfo(path).suffix();
    // Exactly one save dialog, checked field by field below. Each COMPARE_OR_FALSE returns false
    // on a mismatch, which the caller's QVERIFY reports.
    COMPARE_OR_FALSE(window.asked.size(), 1);
    COMPARE_OR_FALSE(window.asked[0].title, QStringLiteral("导出测试数据"));
    COMPARE_OR_FALSE(window.asked[0].folder, window.reports);
    // Suffix and filter follow the path's suffix, e.g. "docx" gives the filter "试验报告文件(*.docx)".
    COMPARE_OR_FALSE(window.asked[0].defaultSuffix, suffix);
    COMPARE_OR_FALSE(window.asked[0].filter, QStringLiteral("试验报告文件(*.%1)").arg(suffix));
    VERIFY_OR_FALSE(window.asked[0].save);
    // No message box, and no progress window still visible: the export ran to its end unhindered.
    VERIFY_OR_FALSE(window.recorder.Messages().empty());
    VERIFY_OR_FALSE(!ProgressWindowLeft());
    // After the export the notebook must show the chart panel again, whichever page was current
    // before.
    COMPARE_OR_FALSE(window.form->NanBook()->currentWidget(), static_cast<QWidget*>(window.form->ChartPanel()));
    return true;
}

// The report an earlier export left at Path, which a failed or cancelled export must keep as it is.
[[nodiscard]] bool WriteEarlierReport(const QString& path)
{
    // Plain text, not a document, so any write or replacement by the export shows up in a byte
    // comparison.
    const QByteArray earlier("the earlier report");
    QFile file(path);
    // A short write counts as a failure, so the caller's QVERIFY stops the test.
    return file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size();
}

// Bytes put in the place of the window's template.
[[nodiscard]] bool WriteTemplate(const TOfficeWindow& window, const std::string& bytes)
{
    // Truncate matters: shorter bytes must not leave a tail of the old template behind them.
    QFile file(window.TemplatePath());
    VERIFY_OR_FALSE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    COMPARE_OR_FALSE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    return true;
}

// Document, the template's main document, with its body starting with Text.
[[nodiscard]] bool WithBodyStarting(std::string& document, std::string_view text)
{
    // The first "<w:body>" of the part; a part without one fails the caller's check.
    const auto body = document.find("<w:body>");
    VERIFY_OR_FALSE(body != std::string::npos);
    // 8 is the length of "<w:body>", so Text becomes the first content of the body, ahead of the
    // template's own.
    document.insert(body + 8, text);
    return true;
}

// Text, an XML part in UTF-8 whose declaration says so, into Bytes in Encoding, its declaration naming
// it: GBK through the program's converter of its records, UTF-16 with its byte order mark (low byte
// first), windows-1252 with each character beyond Latin-1 as a character reference, as a program
// writing that code page leaves it.
[[nodiscard]] bool InEncoding(const std::string& text, const std::string& encoding, std::string& bytes)
{
    // Callers pass the same string as Text and Bytes. Everything below therefore reads from this
    // copy and from characters, because bytes.clear() also empties Text.
    std::string declared = text;
    const auto at = declared.find("encoding=\"UTF-8\"");
    // The attribute must sit in the XML declaration, before the first "?>", not somewhere in the
    // content.
    VERIFY_OR_FALSE(at != std::string::npos && at < declared.find("?>"));
    // 16 is the length of encoding="UTF-8".
    declared.replace(at, 16, "encoding=\"" + encoding + "\"");
    const QString characters = QString::fromStdString(declared);
    bytes.clear();
    if (encoding == "GBK") {
        std::size_t invalid = 0;
        bytes = Utf8ToGbk(declared, &invalid);
        // Any character GBK cannot hold fails the template build instead of writing a lossy part.
        COMPARE_OR_FALSE(invalid, std::size_t{0});
    } else if (encoding == "UTF-16") {
        // The byte order mark of little-endian UTF-16.
        bytes = "\xFF\xFE";
        for (const QChar c : characters) {
            // Each UTF-16 code unit of the QString becomes two bytes, low byte first, so a pair of
            // surrogates comes out as two units.
            bytes += static_cast<char>(c.unicode() & 0xFF);
            bytes += static_cast<char>(c.unicode() >> 8);
        }
    } else {
        // Only GBK, UTF-16 and windows-1252 are built; any other name fails.
        COMPARE_OR_FALSE(encoding, std::string("windows-1252"));
        for (const QChar c : characters) {
            const char16_t code = c.unicode();
            // ASCII and the Latin-1 upper half become single bytes: "ü" (0xFC) stays one byte.
            // 0x80 to 0x9F and everything past 0xFF become decimal references, e.g. "断" (U+65AD)
            // becomes "&#26029;".
            if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
                bytes += static_cast<char>(code);
            else
                bytes += "&#" + std::to_string(code) + ";";
        }
    }
    return true;
}

// The template's parts laid out byte by byte, Extra entries after them, each record of the central
// directory with CentralExtra as its extra field.
[[nodiscard]] bool TemplateWith(const std::string& original, const THandEntries& extra, std::string& bytes,
                                std::string_view centralExtra = {})
{
    // The original is unpacked only to list its parts in order.
    TZipPackage package;
    VERIFY_OR_FALSE(package.Read(original));
    THandEntries entries(package.Parts().begin(), package.Parts().end());
    // Extra goes after the template's parts, so a name it repeats is a second entry of that name,
    // not a replacement. The "twice" kinds of HostileTemplate rely on this.
    entries.insert(entries.end(), extra.begin(), extra.end());
    // StoredZip lays the entries out itself, which lets the package hold duplicate names and odd
    // extra fields.
    bytes = StoredZip(entries, centralExtra);
    return true;
}

// Templates built to exhaust memory or time, to carry names out of the package, or to have the export
// edit one part while another of its name is written: Original changed as Kind says.
[[nodiscard]] bool HostileTemplate(const QString& kind, const std::string& original, std::string& bytes)
{
    TZipPackage package;
    VERIFY_OR_FALSE(package.Read(original));
    // Dereferenced without a check: the template must contain both parts.
    const std::string document = *package.Part("word/document.xml");
    const std::string types = *package.Part("[Content_Types].xml");
    const std::string typesHead = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)";
    // 20 MiB of zeros shrink to some 20 kB; each part alone stays within 32 MiB.
    const std::string zeros(std::size_t{20} << 20, '\0');
    std::string changed = document;
    if (kind == QLatin1String("inflating")) {
        // Two parts of 20 MiB unpack to 40 MiB together, past the 32 MiB bound, while each alone
        // stays under it.
        bytes = AddToZip(original, {{"word/media/a.bin", zeros}, {"word/media/b.bin", zeros}});
    } else if (kind == QLatin1String("understated")) {
        // A 1 MiB part (1 << 20) whose record then claims 100 bytes, so the real size no longer
        // matches the recorded one.
        bytes = AddToZip(original, {{"word/media/a.bin", std::string_view(zeros).substr(0, 1 << 20)}});
        VERIFY_OR_FALSE(UnderstateSize(bytes, "word/media/a.bin", 100));
    } else if (kind == QLatin1String("60 MiB types")) {
        // "<a/>" is 4 bytes; 15 << 20 copies make 60 MiB.
        bytes = AddToZip(original, {{"[Content_Types].xml", typesHead + Repeated("<a/>", std::size_t{15} << 20) + "</Types>"}});
    } else if (kind == QLatin1String("60 MiB paragraphs")) {
        // "<w:p/>" is 6 bytes; 10 << 20 copies make 60 MiB of body, put in place of the real
        // document.
        VERIFY_OR_FALSE(WithBodyStarting(changed, Repeated("<w:p/>", std::size_t{10} << 20)));
        bytes = AddToZip(original, {{"word/document.xml", changed}});
    } else if (kind == QLatin1String("many types")) {
        // 250 000 elements pass the 200 000 tag bound while the part stays about 1 MB, well under
        // the size bounds.
        bytes = AddToZip(original, {{"[Content_Types].xml", typesHead + Repeated("<a/>", 250000) + "</Types>"}});
    } else if (kind == QLatin1String("many paragraphs")) {
        // The same count, as empty paragraphs in the document instead.
        VERIFY_OR_FALSE(WithBodyStarting(changed, Repeated("<w:p/>", 250000)));
        bytes = AddToZip(original, {{"word/document.xml", changed}});
    } else if (kind == QLatin1String("many entries")) {
        std::vector<std::string> names;
        // 1000 empty parts on top of the template's own take the total past 1000.
        for (int i = 0; i < 1000; ++i) names.push_back("word/media/p" + std::to_string(i));
        THandEntries entries;
        for (const std::string& name : names) entries.emplace_back(name, "");
        bytes = AddToZip(original, entries);
    } else if (kind == QLatin1String("costly directory")) {
        // 20 empty parts more, every record holding 65 535 bytes of one-byte extra fields.
        std::vector<std::string> names;
        // 13 107 fields of 5 bytes each (a 4-byte header and one data byte) make the 65 535 bytes
        // on each record; 20 such records alone exceed 1.3 MB.
        for (int i = 0; i < 20; ++i) names.push_back("word/media/p" + std::to_string(i));
        THandEntries empty;
        for (const std::string& name : names) empty.emplace_back(name, "");
        VERIFY_OR_FALSE(TemplateWith(original, empty, bytes, OneByteExtraFields(13107)));
    } else if (kind == QLatin1String("33 MiB")) {
        // A single added part of 33 MiB makes the template file itself larger than 32 MiB.
        const std::string noise = Noise(std::size_t{33} << 20);
        bytes = AddToZip(original, {{"word/media/noise.bin", noise}});
    } else if (kind == QLatin1String("document twice")) {
        // An exact second copy of the main document after the first.
        VERIFY_OR_FALSE(TemplateWith(original, {{"word/document.xml", document}}, bytes));
    } else if (kind == QLatin1String("broken document second")) {
        // Only the second copy is broken, so an export that read the first part of the name but
        // wrote the last would ship broken XML.
        VERIFY_OR_FALSE(TemplateWith(original, {{"word/document.xml", "<w:document"}}, bytes));
    } else if (kind == QLatin1String("document in capitals")) {
        // Same bytes under an upper-case name; the names clash once case is ignored.
        VERIFY_OR_FALSE(TemplateWith(original, {{"WORD/DOCUMENT.XML", document}}, bytes));
    } else if (kind == QLatin1String("types twice")) {
        // A second content types part of the same name.
        VERIFY_OR_FALSE(TemplateWith(original, {{"[Content_Types].xml", types}}, bytes));
    } else if (kind.startsWith(QLatin1String("raw "))) {
        // The text after "raw " is hex, decoded into the bytes of the part name, since those names
        // cannot be written as QString text.
        VERIFY_OR_FALSE(TemplateWith(original, {{QByteArray::fromHex(kind.mid(4).toLatin1()).toStdString(), "x"}}, bytes));
    } else {
        // Any other kind is itself the name of a one-byte part, e.g. "../../x".
        bytes = AddToZip(original, {{kind.toStdString(), "x"}});
    }
    // An empty result means the builder failed.
    VERIFY_OR_FALSE(!bytes.empty());
    return true;
}

}  // namespace

// Lets QTest::addColumn and QFETCH carry the list of expected columns.
Q_DECLARE_METATYPE(TExpectedColumns)

class OfficeExportTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;  // the waits of the progress steps run Qt's event loop

    // Shared data of the Word and Excel report tests: contact type, operation, and the value
    // columns in the order written. For example, "resistor open" leaves two of the four columns
    // empty.
    static void AddLayouts()
    {
        QTest::addColumn<int>("touchType");
        QTest::addColumn<int>("operateMode");
        QTest::addColumn<TExpectedColumns>("columns");
        QTest::newRow("metal close") << 0 << 0 << TExpectedColumns{kTime, kBounce, kCount};
        QTest::newRow("metal open") << 0 << 1 << TExpectedColumns{kTime, kBounce, kCount};
        QTest::newRow("metal open-close") << 0 << 3 << TExpectedColumns{kTime, kBounce, kCount};
        // Only close-open and open-close-open add the metal-short column, as a fourth.
        QTest::newRow("metal close-open") << 0 << 2 << TExpectedColumns{kTime, kBounce, kCount, kMetalShort};
        QTest::newRow("metal open-close-open") << 0 << 4 << TExpectedColumns{kTime, kBounce, kCount, kMetalShort};
        QTest::newRow("resistor close") << 1 << 0 << TExpectedColumns{kTime, kInsertion, kCutOut, kResistance};
        QTest::newRow("resistor open") << 1 << 1 << TExpectedColumns{kTime, kCutOut};
        QTest::newRow("resistor open-close") << 1 << 3 << TExpectedColumns{kTime, kResistance};
        QTest::newRow("resistor close-open") << 1 << 2 << TExpectedColumns{kTime, kResistance, kMetalShort};
        QTest::newRow("resistor open-close-open") << 1 << 4 << TExpectedColumns{kTime, kResistance, kMetalShort};
        // The graphite contact is tested with operation 0 alone.
        QTest::newRow("graphite") << 2 << 0 << TExpectedColumns{kTime, kResistive};
    }

private slots:
    // Registered before the first test, and cleared after the last so no pointer to the member
    // remains.
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void wordReportHoldsEveryCellOfTheLayout_data() { AddLayouts(); }
    void wordReportHoldsEveryCellOfTheLayout()
    {
        QFETCH(int, touchType);
        QFETCH(int, operateMode);
        QFETCH(TExpectedColumns, columns);
        TOfficeWindow window;
        const QString path = window.reports + QStringLiteral("/西郊变 912.docx");
        // The Word row of the shared export checks, with a file name of Chinese text and a blank.
        QVERIFY(ExportLayout(window, touchType, operateMode, window.form->ActExportWord, path));
        // The Word export opens the report itself, exactly once.
        QCOMPARE(window.opened, QStringList{path});

        TDocxReader docx;
        QVERIFY(docx.Read(ReadFileBytes(path)));
        // The template's 18 rows stay 18: values fill existing cells, and no rows are added.
        QCOMPARE(docx.RowCount(1), 18);
        for (const TExpectedCell& cell : kWordFixedCells)
            QCOMPARE(QString::fromStdString(docx.Cell(1, cell.row, cell.column)), QString::fromUtf8(cell.text));
        // Value columns are table columns 2 to 5. Any past the layout's count must keep the
        // template's empty cells in rows 6 to 18.
        for (int c = 0; c < 4; ++c) {
            const int column = 2 + c;
            if (c >= columns.size()) {  // not written: the template's empty cells
                for (int row = 6; row <= 18; ++row) QCOMPARE(QString::fromStdString(docx.Cell(1, row, column)), QString());
                continue;
            }
            const TExpectedColumn& expected = columns[c];
            QCOMPARE(QString::fromStdString(docx.Cell(1, 6, column)), expected.caption);
            for (int k = 1; k <= kBreakCount; ++k)
                QCOMPARE(QString::fromStdString(docx.Cell(1, 6 + k, column)), BreakExpected(expected.word, expected.column, k));
        }

        // The chart picture where the template says "pic", 469 x 350 points, the picture of t.bmp.
        const auto pictures = docx.Pictures();
        QCOMPARE(pictures.size(), std::size_t{1});
        // Sizes are compared in EMU; 469 points become 469 × kEmuPerPoint.
        QCOMPARE(pictures[0].cx, 469 * kEmuPerPoint);
        QCOMPARE(pictures[0].cy, 350 * kEmuPerPoint);
        // Outside the table, in a paragraph with no text of its own: the "pic" marker must be gone
        // from the whole body.
        QVERIFY(!pictures[0].inTable);
        QCOMPARE(pictures[0].paragraphText, std::string());
        QVERIFY(docx.BodyText().find("pic") == std::string::npos);
        const std::string* embedded = docx.Package().Part(pictures[0].part);
        QVERIFY(embedded != nullptr);
        // The embedded bytes are exactly t.bmp, which the export left in the program folder.
        QCOMPARE(*embedded, ReadFileBytes(window.folder.Path() + QStringLiteral("t.bmp")));
        const QImage picture = QImage::fromData(QByteArray::fromStdString(*embedded), "BMP");
        // The bitmap has the chart widget's size.
        QCOMPARE(picture.size(), window.form->ChartPanel()->MyChart->size());
        // Nothing but the report in the folder, so no temporaries remain.
        QCOMPARE(FolderEntries(window.reports), QStringList{QStringLiteral("西郊变 912.docx")});
    }

    void excelReportHoldsEveryCellOfTheLayout_data() { AddLayouts(); }
    void excelReportHoldsEveryCellOfTheLayout()
    {
        QFETCH(int, touchType);
        QFETCH(int, operateMode);
        QFETCH(TExpectedColumns, columns);
        TOfficeWindow window;
        const QString path = window.reports + QStringLiteral("/西郊变 912.xlsx");
        QVERIFY(ExportLayout(window, touchType, operateMode, window.form->ActExportExcel, path));
        // Unlike Word, the Excel export opens the folder, given with a trailing slash.
        QCOMPARE(window.opened, QStringList{window.reports + QLatin1Char('/')});  // the folder, not the file

        TXlsxReader xlsx;
        QVERIFY(xlsx.Read(ReadFileBytes(path)));
        for (const TExpectedCell& cell : kExcelFixedCells)
            QCOMPARE(QString::fromStdString(xlsx.Cell(Reference(cell.row, cell.column))), QString::fromUtf8(cell.text));
        // Columns B to E: row 8 holds the captions, rows 9 to 20 the twelve breaks. A column the
        // layout does not use must be empty even though its inputs are on screen.
        for (int c = 0; c < 4; ++c) {
            const int column = 2 + c;
            const bool used = c < columns.size();
            QCOMPARE(QString::fromStdString(xlsx.Cell(Reference(8, column))), used ? columns[c].caption : QString());
            for (int k = 1; k <= kBreakCount; ++k)
                QCOMPARE(QString::fromStdString(xlsx.Cell(Reference(8 + k, column))),
                         used ? BreakExpected(columns[c].excel, columns[c].column, k) : QString());
        }

        // Title over A1:I2, five header values over B:E and three over G:I, and the remark over
        // G6:I7 with its caption over F6:F7.
        const std::vector<std::string> merges{"A1:I2", "B3:E3", "B4:E4", "B5:E5", "B6:E6", "B7:E7",
                                              "G3:I3", "G4:I4", "G5:I5", "F6:F7", "G6:I7"};
        // The merges may come in any order: both lists are sorted before the comparison.
        std::vector<std::string> written = xlsx.Merges();
        std::sort(written.begin(), written.end());
        std::vector<std::string> sorted = merges;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(written, sorted);

        // Thin lines round every cell of A3:I20 and nowhere else.
        for (int row = 1; row <= 22; ++row) {
            // Goes one column and two rows past the bordered block, so a border spilling out of
            // A3:I20 would show.
            for (int column = 1; column <= 10; ++column) {
                const TXlsxBorders b = xlsx.Look(Reference(row, column)).borders;
                const std::string expected = row >= 3 && row <= 20 && column <= 9 ? "thin" : "";
                QVERIFY2(b.left == expected && b.right == expected && b.top == expected && b.bottom == expected,
                         Reference(row, column).c_str());
            }
        }
        // Row 1 in 隶书 24, grown to hold it; everything else in the sheet's font; every cell centred.
        const TXlsxCellLook title = xlsx.Look("A1");
        // A1's font and size are checked on their own; the loop below skips A1 for the font
        // because of this.
        QCOMPARE(QString::fromStdString(title.font), QStringLiteral("隶书"));
        QCOMPARE(title.size, 24.0);
        // Row 1 grows to 31.5 points for the 24-point title; row 2 stays at 15.
        QCOMPARE(xlsx.RowHeight(1), 31.5);
        QCOMPARE(xlsx.RowHeight(2), 15.0);
        // K30 lies outside everything written, so the sheet's default style must itself be centred
        // and in 宋体 11.
        for (const char* reference : {"A1", "B3", "G6", "B9", "I20", "K30"}) {
            const TXlsxCellLook look = xlsx.Look(reference);
            QCOMPARE(QString::fromStdString(look.horizontal), QStringLiteral("center"));
            if (std::string(reference) != "A1") {
                QCOMPARE(QString::fromStdString(look.font), QStringLiteral("宋体"));
                QCOMPARE(look.size, 11.0);
            }
        }
        // Without wrapping, the newline of the remark would not show as a second line.
        QVERIFY(xlsx.Look("G6").wrap);  // the remark's two lines show as two
        // 9.5 characters of 7 pixels to the nearest pixel; the stored width holds 5 pixels of padding.
        const double characters = (xlsx.ColumnWidth(1) * 7 - 5) / 7;
        // The tolerance is half a pixel expressed in characters, 0.5 / 7.
        QVERIFY2(std::abs(characters - 9.5) <= 0.5 / 7 + 1e-6, qPrintable(QString::number(characters)));
        // Column 16384, the last a sheet has, has the width of A, so the width applies to the
        // whole sheet and not to a range.
        QCOMPARE(xlsx.ColumnWidth(16384), xlsx.ColumnWidth(1));
        // Margins in inches: 1 / 0.035 / 72 ≈ 0.3968 at the top, and twice that, ≈ 0.7937, at the
        // bottom.
        QVERIFY(std::abs(xlsx.TopMargin() - 1 / 0.035 / 72) < 1e-9);
        QVERIFY(std::abs(xlsx.BottomMargin() - 2 / 0.035 / 72) < 1e-9);
        // The print setup scales the sheet to one page wide.
        QVERIFY(xlsx.FitsPageWidth());

        // The picture at 0, 340 points, 485 x 380 points, within a pixel.
        const TXlsxReader::TPicture picture = xlsx.Picture();
        QVERIFY(picture.found);
        // 0.75 points is one pixel at 96 dpi, hence this bound on all four measures.
        QVERIFY2(std::abs(picture.left) < 0.75, qPrintable(QString::number(picture.left)));
        QVERIFY2(std::abs(picture.top - 340) < 0.75, qPrintable(QString::number(picture.top)));
        QVERIFY2(std::abs(picture.width - 485) < 0.75, qPrintable(QString::number(picture.width)));
        QVERIFY2(std::abs(picture.height - 380) < 0.75, qPrintable(QString::number(picture.height)));
        const std::string* embedded = xlsx.Package().Part(picture.part);
        QVERIFY(embedded != nullptr);
        // Decoded whatever its format, and compared with the chart widget's size.
        QCOMPARE(QImage::fromData(QByteArray::fromStdString(*embedded)).size(), window.form->ChartPanel()->MyChart->size());
        // Nothing but the report in the folder: the work folder and temporaries have gone.
        QCOMPARE(FolderEntries(window.reports), QStringList{QStringLiteral("西郊变 912.xlsx")});
    }

    void excelColumnNames_data()
    {
        // The column number, and the lower-case name ExcelColumnName must return for it.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "a";
        QTest::newRow("9") << 9 << "i";
        QTest::newRow("26") << 26 << "z";
        // 27 is the first two-letter name: 26 single letters come before it.
        QTest::newRow("27") << 27 << "aa";
        QTest::newRow("28") << 28 << "ab";
        // 702 = 26 + 26 × 26 is the last two-letter name.
        QTest::newRow("702") << 702 << "zz";
        // 0, and 703 (which would need three letters), give an empty name.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("703") << 703 << "";
    }
    void excelColumnNames()
    {
        QFETCH(int, n);
        QFETCH(QString, name);
        // Compared as QString, so a mismatch prints readably.
        QCOMPARE(QString::fromStdString(ExcelColumnName(n)), name);
    }

    void cancelAtAnyStepLeavesTheEarlierFile_data()
    {
        // The export format, and the pair of bar values at which TCancelAt acts.
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("byClosing");  // the progress window closed instead of its Cancel
        // Word's two bars step together from (1, 1) to (3, 3).
        QTest::newRow("word step 1") << "docx" << 1 << 1 << false;
        QTest::newRow("word step 2") << "docx" << 2 << 2 << false;
        QTest::newRow("word step 2, window closed") << "docx" << 2 << 2 << true;
        QTest::newRow("word step 3") << "docx" << 3 << 3 << false;
        // Excel's first bar stays at 1 while the second goes from 2 to 3; only then does the first
        // reach 2.
        QTest::newRow("excel step 1") << "xlsx" << 1 << 2 << false;
        QTest::newRow("excel step 2") << "xlsx" << 1 << 3 << false;
        QTest::newRow("excel step 2, window closed") << "xlsx" << 1 << 3 << true;
        QTest::newRow("excel step 3") << "xlsx" << 2 << 3 << false;  // the second bar stands full at 3
    }
    void cancelAtAnyStepLeavesTheEarlierFile()
    {
        QFETCH(QString, format);
        QFETCH(int, count);
        QFETCH(int, progress);
        QFETCH(bool, byClosing);
        TOfficeWindow window;
        // The close-open layout, with four value columns, so every step has work to do.
        ShowTest(window, 0, 2);
        QVERIFY(QDir().mkpath(window.reports));
        const QString path = window.reports + QStringLiteral("/earlier.") + format;
        // The earlier report has the very name being exported, so a cancel must leave it
        // untouched.
        QVERIFY(WriteEarlierReport(path));
        // Armed before Export, so the filter is in place when the progress window first shows.
        TCancelAt cancel(count, progress, byClosing);
        window.Export(format == QLatin1String("docx") ? window.form->ActExportWord : window.form->ActExportExcel, path);
        // Without this check, a cancel point that was never reached would let the test pass with a
        // finished export.
        QVERIFY(cancel.pressed);
        QVERIFY(window.recorder.Messages().empty());
        // Neither the file nor its folder was opened.
        QVERIFY(window.opened.isEmpty());  // neither the file nor its folder
        QCOMPARE(ReadBytes(path), QByteArray("the earlier report"));
        // No temporary or half-written report is left beside the earlier one.
        QCOMPARE(FolderEntries(window.reports), QStringList{QStringLiteral("earlier.") + format});
        QVERIFY(!ProgressWindowLeft());
    }

    // The message, and for a template that was read the file and the reason beneath it.
    void brokenTemplatesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        // The expected box text, and the reason line below it; the reason is empty where no
        // template could be read.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        const QString mismatch = QStringLiteral("模板格式不匹配！");
        // With the template missing, the message stands alone, with its own "\r\r" break and no
        // file or reason lines.
        QTest::newRow("missing") << "missing" << QStringLiteral("系统数据已遭到破坏！\r\r请重新安装系统！") << QString();
        QTest::newRow("unreadable") << "unreadable" << QStringLiteral("系统操作发生意外！") << QStringLiteral("没有读取权限");
        QTest::newRow("not a zip") << "not a zip" << mismatch << QStringLiteral("不是 .docx 文件，或文件已损坏");
        QTest::newRow("cut short") << "cut short" << mismatch << QStringLiteral("不是 .docx 文件，或文件已损坏");
        QTest::newRow("no main document") << "no main document" << mismatch << QStringLiteral("缺少主文档部件");
        QTest::newRow("no package relationships") << "no package relationships" << mismatch << QStringLiteral("缺少部件 _rels/.rels");
        QTest::newRow("package relationships naming no main document")
            << "no main relationship" << mismatch << QStringLiteral("部件 _rels/.rels 没有指明主文档");
        QTest::newRow("a main document in an encoding not known")
            << "unknown encoding" << mismatch << QStringLiteral("部件 word/document.xml 的编码 x-tav-unknown 无法识别");
        QTest::newRow("a main document of Chinese in ASCII")
            << "not its encoding" << mismatch << QStringLiteral("部件 word/document.xml 的内容不是有效的 US-ASCII 编码");
        QTest::newRow("main document not XML")
            << "not xml" << mismatch << QStringLiteral("部件 word/document.xml 不是格式正确的 XML");
        QTest::newRow("not Word's XML") << "foreign xml" << mismatch << QStringLiteral("主文档 word/document.xml 不是 Word 文档");
        // 100 000 levels take 200 000 tags, past that bound before their depth counts.
        QTest::newRow("nested 100 000 levels deep")
            << "deep 100000" << mismatch << QStringLiteral("部件 word/document.xml 的标记超过 200000 个");
        QTest::newRow("nested 300 levels deep") << "deep 300" << mismatch << QStringLiteral("部件 word/document.xml 的嵌套超过 256 层");
        QTest::newRow("no table") << "no table" << mismatch << QStringLiteral("文档中没有表格");
        // The cells are written header first, then row by row: the first one missing is named.
        QTest::newRow("table of 17 rows") << "17 rows" << mismatch << QStringLiteral("表格 1 没有第 18 行第 2 列");
        // Dropping the last cell of the last row leaves only (18, 9) missing.
        QTest::newRow("row of 8 cells") << "8 cells" << mismatch << QStringLiteral("表格 1 没有第 18 行第 9 列");
    }
    void brokenTemplatesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        TOfficeWindow window;
        // The plain layout: only the template's fault matters here.
        ShowTest(window, 0, 0);
        TZipPackage package;
        QVERIFY(package.Read(ReadFileBytes(window.TemplatePath())));
        std::string document = *package.Part("word/document.xml");
        // Puts new text in the document part and returns the whole package written again.
        const auto replaceDocument = [&](std::string text) {
            package.SetPart("word/document.xml", std::move(text));
            return package.Write();
        };
        // Starts from the unchanged template; each branch below replaces it for its kind only.
        std::string bytes = ReadFileBytes(window.TemplatePath());
        // Starts with the ZIP local header signature but is no archive.
        if (kind == QLatin1String("not a zip")) bytes = "PK\x03\x04 this is no archive";
        if (kind == QLatin1String("cut short")) bytes.resize(bytes.size() / 2);
        const std::map<QString, std::string> dropped{{QStringLiteral("no main document"), "word/document.xml"},
                                                     {QStringLiteral("no package relationships"), "_rels/.rels"}};
        // The package rebuilt with every part except the dropped one.
        if (dropped.count(kind) != 0) {
            TZipPackage without;
            for (const auto& [name, content] : package.Parts())
                if (name != dropped.at(kind)) without.SetPart(name, content);
            bytes = without.Write();
        }
        // A relationships part of the right namespace with no relationship in it, so it names no
        // main document.
        if (kind == QLatin1String("no main relationship")) {
            package.SetPart("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
            bytes = package.Write();
        }
        const std::map<QString, std::string> declared{{QStringLiteral("unknown encoding"), "x-tav-unknown"},
                                                      {QStringLiteral("not its encoding"), "US-ASCII"}};
        if (declared.count(kind) != 0) {
            // The UTF-8 declaration is renamed: to a name no decoder knows, or to US-ASCII while
            // the Chinese text stays UTF-8 bytes.
            const auto at = document.find("encoding=\"UTF-8\"");
            QVERIFY(at != std::string::npos);
            bytes = replaceDocument(document.replace(at, 16, "encoding=\"" + declared.at(kind) + "\""));
        }
        // Half the document, so its XML is cut off partway.
        if (kind == QLatin1String("not xml")) bytes = replaceDocument(document.substr(0, document.size() / 2));
        // A table exists, but not in Word's namespace.
        if (kind == QLatin1String("foreign xml")) bytes = replaceDocument("<html><body><table/></body></html>");
        if (kind.startsWith(QLatin1String("deep "))) {
            const std::size_t levels = kind.mid(5).toUInt();
            // The levels go in right after "<w:body>": 300 levels pass the depth bound, and 100
            // 000 give 200 000 tags before the template's own.
            bytes = replaceDocument(document.replace(document.find("<w:body>") + 8, 0, Repeated("<w:p>", levels) + Repeated("</w:p>", levels)));
        }
        // Erases the first table from "<w:tbl>" through "</w:tbl>" (8 characters).
        if (kind == QLatin1String("no table"))
            bytes = replaceDocument(document.erase(document.find("<w:tbl>"), document.find("</w:tbl>") + 8 - document.find("<w:tbl>")));
        if (kind == QLatin1String("17 rows")) {
            // The last "<w:tr>", erased through its "</w:tr>" (7 characters).
            const auto last = document.rfind("<w:tr>");
            bytes = replaceDocument(document.erase(last, document.find("</w:tr>", last) + 7 - last));
        }
        if (kind == QLatin1String("8 cells")) {
            // The last "<w:tc>" in the document, the final cell of the final row.
            const auto lastCell = document.rfind("<w:tc>");
            bytes = replaceDocument(document.erase(lastCell, document.find("</w:tc>", lastCell) + 7 - lastCell));
        }
        QVERIFY(WriteTemplate(window, bytes));
        // Written first and then removed, so "missing" really has no file at the template's path.
        if (kind == QLatin1String("missing")) QVERIFY(QFile::remove(window.TemplatePath()));
        QVERIFY(QDir().mkpath(window.reports));
        const QString path = window.reports + QStringLiteral("/earlier.docx");
        QVERIFY(WriteEarlierReport(path));
        std::unique_ptr<TPermissionsApply> permissions;
        // Only the template loses its read permission; the program and report folders are set to
        // 0777.
        if (kind == QLatin1String("unreadable")) {
            QVERIFY(chmod(QFile::encodeName(window.TemplatePath()).constData(), 0) == 0);
            QVERIFY(chmod(QFile::encodeName(window.folder.Path()).constData(), 0777) == 0);
            QVERIFY(chmod(QFile::encodeName(window.reports).constData(), 0777) == 0);
            permissions = std::make_unique<TPermissionsApply>();
        }
        window.Export(window.form->ActExportWord, path);
        // The TPermissionsApply object lives only around Export; it is reset before the checks.
        permissions.reset();
        // The file and reason lines follow the message only when a reason is expected:
        // "\r\r文件：<template>\r原因：<reason>".
        const std::string beneath =
            reason.isEmpty() ? std::string() : "\r\r文件：" + window.TemplatePath().toStdString() + "\r原因：" + reason.toStdString();
        // Exactly one box, holding the whole text.
        QCOMPARE(window.MessageTexts(), std::vector<std::string>{message.toStdString() + beneath});
        QCOMPARE(window.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
        QCOMPARE(window.recorder.Messages()[0].icon, TMsgIcon::Warning);
        QVERIFY(window.opened.isEmpty());
        QCOMPARE(ReadBytes(path), QByteArray("the earlier report"));
        QCOMPARE(FolderEntries(window.reports), QStringList{QStringLiteral("earlier.docx")});
        QVERIFY(!ProgressWindowLeft());
        // The chart picture is still in the program folder after the refusal.
        QVERIFY(QFile::exists(window.folder.Path() + QStringLiteral("t.bmp")));
    }

    // Hostile templates, built with libzip or byte by byte: refused as a template that does not fit,
    // before any report is written.
    void hostileTemplatesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // One reason shared by every bound on unpacked size.
        const QString unpacked = QStringLiteral("解压后超过 32 MiB");
        QTest::newRow("parts inflating past 32 MiB together") << "inflating" << unpacked;
        QTest::newRow("a part larger than its header says")
            << "understated" << QStringLiteral("部件 word/media/a.bin 解压后的大小与压缩包所记不符");
        QTest::newRow("content types of 60 MiB of <a/>") << "60 MiB types" << unpacked;
        QTest::newRow("60 MiB of empty paragraphs in the body") << "60 MiB paragraphs" << unpacked;
        QTest::newRow("content types of 250 000 elements")
            << "many types" << QStringLiteral("部件 [Content_Types].xml 的标记超过 200000 个");
        QTest::newRow("250 000 empty paragraphs in the body")
            << "many paragraphs" << QStringLiteral("部件 word/document.xml 的标记超过 200000 个");
        QTest::newRow("over 1000 parts") << "many entries" << QStringLiteral("部件超过 1000 个");
        QTest::newRow("a template of 33 MiB") << "33 MiB" << QStringLiteral("文件超过 32 MiB");
        QTest::newRow("a central directory of 1.6 MB of extra fields")
            << "costly directory" << QStringLiteral("压缩包目录超过 1 MiB");
        // One reason covers names that are bad in themselves and names that clash ignoring case.
        const QString name = QStringLiteral("部件名称不合规，或两个部件名称相同（不分大小写）");
        QTest::newRow("the main document twice") << "document twice" << name;
        QTest::newRow("a broken main document after the real one") << "broken document second" << name;
        QTest::newRow("the main document again in capitals") << "document in capitals" << name;
        QTest::newRow("the content types twice") << "types twice" << name;
        // Each of these kinds is itself the part name, through HostileTemplate's last branch.
        QTest::newRow("name leading up") << "../../x" << name;
        QTest::newRow("name leading up inside") << "word/../../x" << name;
        QTest::newRow("absolute name") << "/tmp/x" << name;
        QTest::newRow("backslash") << "word\\x.xml" << name;
        QTest::newRow("drive letter") << "C:/x" << name;
        // An unpacker can make no file and folder of one name.
        QTest::newRow("a part inside the main document") << "word/document.xml/x" << QStringLiteral("部件 word/document.xml 与文件夹同名");
        QTest::newRow("a part of the name of a folder, in capitals") << "WORD/_RELS" << QStringLiteral("部件 WORD/_RELS 与文件夹同名");
        // Names as bytes: an overlong "../../x", a control character, an empty and a "." segment, the
        // main document's name with a NUL and more after it.
        QTest::newRow("overlong way up") << "raw c0aec0ae2fc0aec0ae2f78" << name;
        QTest::newRow("control character") << "raw 776f72642f012e786d6c" << name;
        QTest::newRow("empty segment") << "raw 776f72642f2f782e786d6c" << name;
        QTest::newRow("dot segment") << "raw 776f72642f2e2f782e786d6c" << name;
        QTest::newRow("NUL") << "raw 776f72642f646f63756d656e742e786d6c0078" << name;
    }
    void hostileTemplatesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TOfficeWindow window;
        ShowTest(window, 0, 0);
        std::string bytes;
        // Built from the real template, so only the hostile change can cause the refusal.
        QVERIFY(HostileTemplate(kind, ReadFileBytes(window.TemplatePath()), bytes));
        QVERIFY(WriteTemplate(window, bytes));
        QVERIFY(QDir().mkpath(window.reports));
        const QString path = window.reports + QStringLiteral("/earlier.docx");
        QVERIFY(WriteEarlierReport(path));
        window.Export(window.form->ActExportWord, path);
        // Every hostile kind gets the mismatch message, with the template's path and the row's
        // reason beneath it.
        QCOMPARE(window.MessageTexts(), std::vector<std::string>{"模板格式不匹配！\r\r文件：" + window.TemplatePath().toStdString() +
                                                                 "\r原因：" + reason.toStdString()});
        QCOMPARE(window.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
        QCOMPARE(window.recorder.Messages()[0].icon, TMsgIcon::Warning);
        QVERIFY(window.opened.isEmpty());
        // The earlier report keeps its bytes, so the refusal came before any report was written.
        QCOMPARE(ReadBytes(path), QByteArray("the earlier report"));
        QCOMPARE(FolderEntries(window.reports), QStringList{QStringLiteral("earlier.docx")});
        QVERIFY(!ProgressWindowLeft());
    }

    // Templates at the scale of the hostile ones but within bounds export as the program's own does.
    void largeTemplatesWithinBoundsExport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a picture of 5 MiB") << "picture";
        QTest::newRow("150 000 empty paragraphs before the table") << "paragraphs";
    }
    void largeTemplatesWithinBoundsExport()
    {
        QFETCH(QString, kind);
        TOfficeWindow window;
        ShowTest(window, 0, 0);
        const std::string original = ReadFileBytes(window.TemplatePath());
        // 5 MiB, well under the 32 MiB bounds that the hostile rows cross.
        const std::string photo = Noise(std::size_t{5} << 20);
        std::string bytes;
        if (kind == QLatin1String("picture")) {
            // Added as a part that no relationship refers to.
            bytes = AddToZip(original, {{"word/media/photo.png", photo}});
        } else {
            TZipPackage package;
            QVERIFY(package.Read(original));
            std::string document = *package.Part("word/document.xml");
            // 150 000 empty paragraphs, 900 000 bytes, stay under the 200 000 tag bound that "many
            // paragraphs" crosses.
            QVERIFY(WithBodyStarting(document, Repeated("<w:p/>", 150000)));
            bytes = AddToZip(original, {{"word/document.xml", document}});
        }
        QVERIFY(!bytes.empty());
        QVERIFY(WriteTemplate(window, bytes));
        const QString path = window.reports + QStringLiteral("/large.docx");
        window.Export(window.form->ActExportWord, path);
        QVERIFY(window.recorder.Messages().empty());
        QCOMPARE(window.opened, QStringList{path});
        TDocxReader docx;
        QVERIFY(docx.Read(ReadFileBytes(path)));
        // The first header cell and the last summary cell, both where the template puts them.
        QCOMPARE(QString::fromStdString(docx.Cell(1, 1, 2)), QStringLiteral(" ZN63A-12 "));
        QCOMPARE(QString::fromStdString(docx.Cell(1, 18, 9)), QStringLiteral("28.7  ms"));
        // The unreferenced photo is not a picture in the document: the chart alone is.
        QCOMPARE(docx.Pictures().size(), std::size_t{1});
        if (kind == QLatin1String("picture")) {
            const std::string* carried = docx.Package().Part("word/media/photo.png");
            QVERIFY(carried != nullptr);
            // The photo is carried into the report byte for byte.
            QVERIFY(*carried == photo);
        }
    }

    void aFolderThatTakesNoFileKeepsTheEarlierReport_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("message");
        // Word and Excel give different messages. Only Excel opens the folder, even after its
        // failure.
        QTest::addColumn<bool>("folderOpened");
        QTest::newRow("word") << "docx" << QStringLiteral("系统操作发生意外！") << false;
        QTest::newRow("excel") << "xlsx" << QStringLiteral("转换成Excel格式失败！") << true;
    }
    void aFolderThatTakesNoFileKeepsTheEarlierReport()
    {
        QFETCH(QString, format);
        QFETCH(QString, message);
        QFETCH(bool, folderOpened);
        TOfficeWindow window;
        ShowTest(window, 0, 0);
        const QString folder = window.folder.Path() + QStringLiteral("archive");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/earlier.") + format;
        QVERIFY(WriteEarlierReport(path));
        // 0555 lets the folder be read and entered, but nothing can be created in it, not even a
        // temporary beside the report.
        QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        QVERIFY(chmod(QFile::encodeName(window.folder.Path()).constData(), 0777) == 0);
        {
            TPermissionsApply permissions;
            window.Export(format == QLatin1String("docx") ? window.form->ActExportWord : window.form->ActExportExcel, path);
        }
        QCOMPARE(window.MessageTexts(),
                 std::vector<std::string>{message.toStdString() + "\r\r文件：" + path.toStdString() + "\r原因：没有写入权限"});
        QCOMPARE(window.recorder.Messages()[0].icon, TMsgIcon::Warning);
        QCOMPARE(window.opened, folderOpened ? QStringList{folder + QLatin1Char('/')} : QStringList());
        QCOMPARE(ReadBytes(path), QByteArray("the earlier report"));
        // The earlier report alone, so no half-written file is left.
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("earlier.") + format});
        QVERIFY(!ProgressWindowLeft());
    }

    // A report that cannot be written names the file and the reason beneath the export's message;
    // an earlier report of that name stays as it was and nothing else is left.
    void aReportThatCannotBeWrittenNamesTheFileAndTheReason_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        for (const char* format : {"docx", "xlsx"}) {
            // A rows and its matching reason are added for each format, named with the format,
            // e.g. "xlsx, name over 255 bytes".
            QTest::addRow("%s, read-only earlier report", format) << format << "read-only" << QStringLiteral("没有写入权限");
            QTest::addRow("%s, name over 255 bytes", format) << format << "long name" << QStringLiteral("文件名太长");
            QTest::addRow("%s, a file where a folder should be", format)
                << format << "file as folder" << QStringLiteral("路径中有一项不是文件夹");
        }
    }
    void aReportThatCannotBeWrittenNamesTheFileAndTheReason()
    {
        QFETCH(QString, format);
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        TOfficeWindow window;
        ShowTest(window, 0, 0);
        QVERIFY(QDir().mkpath(window.reports));
        const QString earlier = window.reports + QStringLiteral("/earlier.") + format;
        QVERIFY(WriteEarlierReport(earlier));
        QString path = earlier;
        // Owner may read only, so the earlier report itself cannot be replaced.
        if (blocker == QLatin1String("read-only")) QVERIFY(QFile::setPermissions(earlier, QFileDevice::ReadOwner));
        if (blocker == QLatin1String("long name"))
            path = window.reports + QLatin1Char('/') + QString(251, QLatin1Char('n')) + QLatin1Char('.') + format;
        // The earlier report used as a folder, so one part of the path is a file.
        if (blocker == QLatin1String("file as folder")) path = earlier + QStringLiteral("/x.") + format;
        const bool word = format == QLatin1String("docx");
        window.Export(word ? window.form->ActExportWord : window.form->ActExportExcel, path);
        const std::string message = word ? "系统操作发生意外！" : "转换成Excel格式失败！";
        QCOMPARE(window.MessageTexts(),
                 std::vector<std::string>{message + "\r\r文件：" + path.toStdString() + "\r原因：" + reason.toStdString()});
        QCOMPARE(window.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
        QCOMPARE(window.recorder.Messages()[0].icon, TMsgIcon::Warning);
        // Word opens nothing after a failure; Excel opens the folder part of the name all the same.
        QCOMPARE(window.opened, word ? QStringList() : QStringList{QFileInfo(path).absolutePath() + QLatin1Char('/')});
        QCOMPARE(ReadBytes(earlier), QByteArray("the earlier report"));
        QCOMPARE(FolderEntries(window.reports), QStringList{QStringLiteral("earlier.") + format});
        // No work folder is left in the program folder either.
        QCOMPARE(FolderEntries(window.folder.Path()).filter(QStringLiteral(".work")), QStringList());
        QVERIFY(!ProgressWindowLeft());
    }

    // What could not be made is the folder of the workbook's working files under the program's folder
    // (a hidden work folder, named as in platform/AtomicFile.h), not the report: the message names it
    // and the reason beneath its own line.
    void excelThatCannotStartSaysSo()
    {
        TOfficeWindow window;
        ShowTest(window, 0, 0);
        // The workbook's working files go under the program's folder, which takes none.
        QVERIFY(QDir().mkpath(window.reports));
        const QByteArray program = QFile::encodeName(window.folder.Path());
        // 0555 stops the work folder from being created under the program folder, while the
        // reports folder stays writable.
        QVERIFY(chmod(program.constData(), 0555) == 0);
        const QString path = window.reports + QStringLiteral("/new.xlsx");
        {
            TPermissionsApply permissions;
            window.Export(window.form->ActExportExcel, path);
        }
        // Write permission is given back right after the export, before the checks.
        QVERIFY(chmod(program.constData(), 0700) == 0);
        QCOMPARE(window.MessageTexts().size(), std::size_t{1});
        // The name carries this process's id and six random letters or digits; the path is
        // escaped, and the pattern is anchored at both ends.
        const QString expected = QStringLiteral("^启动Excel失败！\r\r文件夹：%1\\.workbook\\.tav-%2-[A-Za-z0-9]{6}\\.work\r原因：没有写入权限$")
                                     .arg(QRegularExpression::escape(window.folder.Path()))
                                     .arg(QCoreApplication::applicationPid());
        const QString message = QString::fromStdString(window.MessageTexts()[0]);
        QVERIFY2(QRegularExpression(expected).match(message).hasMatch(), qPrintable(message));
        QCOMPARE(window.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
        QCOMPARE(window.recorder.Messages()[0].icon, TMsgIcon::Warning);
        QVERIFY(window.opened.isEmpty());
        // The report was never written.
        QVERIFY(FolderEntries(window.reports).isEmpty());
        QVERIFY(!ProgressWindowLeft());  // none was made
    }

    void cancelledDialogWritesOnlyThePicture()
    {
        TOfficeWindow window;
        ShowTest(window, 0, 0);
        // The data table is shown first, so turning back to the chart panel below is the export's
        // doing.
        window.form->ActDataTable->trigger();
        // An empty path answers the save dialog with Cancel.
        window.Export(window.form->ActExportWord, QString());
        QCOMPARE(window.asked.size(), 1);
        QCOMPARE(window.form->NanBook()->currentWidget(), static_cast<QWidget*>(window.form->ChartPanel()));
        // The chart picture was written before the dialog, so it remains even though nothing was
        // exported.
        QVERIFY(QFile::exists(window.folder.Path() + QStringLiteral("t.bmp")));
        QVERIFY(FolderEntries(window.reports).isEmpty());
        QVERIFY(window.recorder.Messages().empty());
        QVERIFY(window.opened.isEmpty());
    }

    void chartPictureShowsTheBarBesideTheChartSqueezed()
    {
        TOfficeWindow window;
        window.LoadTest(3);
        TChartPanel& panel = *window.form->ChartPanel();
        // A wide bar in a colour of its own, so that the squeeze shows plainly.
        panel.PanBtnBar->setFixedWidth(300);
        panel.PanBtnBar->setAutoFillBackground(true);
        QPalette palette = panel.PanBtnBar->palette();
        palette.setColor(QPalette::Window, QColor(0, 255, 255));
        panel.PanBtnBar->setPalette(palette);
        // The layout is applied before the picture is taken, so the bar has its new width.
        panel.layout()->activate();
        const QImage picture = ChartBitmap(panel);
        // The picture has the chart's size alone, though it shows both the bar and the chart.
        QCOMPARE(picture.size(), panel.MyChart->size());
        // The share of pixels in column x close to the bar's colour: red under 40, green and blue
        // over 215.
        const auto barShare = [&picture](int x) {
            int bar = 0;
            for (int y = 0; y < picture.height(); ++y) {
                const QColor c = picture.pixelColor(x, y);
                bar += c.red() < 40 && c.green() > 215 && c.blue() > 215;
            }
            return double(bar) / picture.height();
        };
        // The bar and the chart together squeezed into the panel's width: the bar ends at
        // 300 x width / (width + 300).
        const int edge = qRound(300.0 * panel.width() / (panel.width() + 300));
        // Three pixels inside the edge is mostly bar, three beyond it none; this allows for
        // rounding and smoothing at the border.
        QVERIFY2(barShare(edge - 3) > 0.5, qPrintable(QString::number(edge)));
        QCOMPARE(barShare(edge + 3), 0.0);
        // The last column holds chart only.
        QCOMPARE(barShare(picture.width() - 1), 0.0);
    }

    void anExportAskedForDuringAnotherIsNotStarted()
    {
        TOfficeWindow window;
        ShowTest(window, 0, 0);
        const QString path = window.reports + QStringLiteral("/first.docx");
        bool asked = false;
        // Acts at the first call alone: the Show of the Word export's progress window.
        TProgressWatch watch([&](TFrmProcess&) {
            if (asked) return;
            asked = true;
            window.form->ActExportExcel->trigger();  // while the Word export waits in its first step
        });
        window.Export(window.form->ActExportWord, path);
        QVERIFY(asked);
        // Still one dialog: the Excel request made during the Word export asked nothing and wrote
        // nothing.
        QCOMPARE(window.asked.size(), 1);
        QCOMPARE(window.opened, QStringList{path});
        QCOMPARE(FolderEntries(window.reports), QStringList{QStringLiteral("first.docx")});
        QVERIFY(window.recorder.Messages().empty());
        // Once it is done, the next one runs.
        window.Export(window.form->ActExportExcel, window.reports + QStringLiteral("/second.xlsx"));
        // The second dialog shows that Excel runs normally once Word has finished.
        QCOMPARE(window.asked.size(), 2);
        QVERIFY(QFile::exists(window.reports + QStringLiteral("/second.xlsx")));
    }

    // Templates as other writers leave them, each giving a report that LibreOffice opens with the
    // chart in it: XML parts without the optional declaration, a document without relationships, part
    // names in other capitals than the relationships give them (the same parts, for Office), parts in
    // other encodings than UTF-8 (the values the program writes, and the template's own words, read
    // as they should), a part that bears the name of the folder where Word keeps pictures.
    void reportsOfTemplatesWrittenElsewhereOpenInLibreOffice_data()
    {
        // Each kind changes one aspect of the package, as another writer might have saved it.
        QTest::addColumn<QString>("kind");
        QTest::newRow("the main document in GBK") << "document in GBK";
        QTest::newRow("the main document in UTF-16") << "document in UTF-16";
        QTest::newRow("the main document in windows-1252") << "document in windows-1252";
        QTest::newRow("content types in windows-1252, relationships in UTF-16") << "package parts encoded";
        QTest::newRow("a part named as the folder of pictures") << "media part";
        QTest::newRow("no XML declarations") << "no declarations";
        QTest::newRow("no relationships of the document") << "no relationships";
        QTest::newRow("the document's relationships in capitals") << "relationships in capitals";
        QTest::newRow("the main document in capitals") << "document in capitals";
        QTest::newRow("a picture of the name the chart's would take, in capitals") << "picture in capitals";
    }
    void reportsOfTemplatesWrittenElsewhereOpenInLibreOffice()
    {
        QFETCH(QString, kind);
        if (LibreOffice().isEmpty()) QSKIP("soffice (LibreOffice) is not installed: the documents are not opened in it");
        TOfficeWindow window;
        ShowTest(window, 0, 2);
        TZipPackage original;
        QVERIFY(original.Read(ReadFileBytes(window.TemplatePath())));
        // Kinds whose single named part gets an upper-case name.
        const std::map<std::string, std::string> renamed{
            {"relationships in capitals", "word/_rels/document.xml.rels"}, {"document in capitals", "word/document.xml"}};
        // Per kind, the parts to re-encode and into which encoding.
        const std::map<std::string, std::map<std::string, std::string>> encodings{
            {"document in GBK", {{"word/document.xml", "GBK"}}},
            {"document in UTF-16", {{"word/document.xml", "UTF-16"}}},
            {"document in windows-1252", {{"word/document.xml", "windows-1252"}}},
            {"package parts encoded",
             {{"[Content_Types].xml", "windows-1252"}, {"_rels/.rels", "UTF-16"}, {"word/_rels/document.xml.rels", "UTF-16"}}},
        };
        const auto encoded = encodings.find(kind.toStdString());
        // Only the kinds that re-encode the main document get the Latin-1 word, and the later
        // check for it.
        const bool documentEncoded = encoded != encodings.end() && encoded->second.count("word/document.xml") != 0;
        std::vector<std::pair<std::string, std::string>> parts;
        // name and content are copies, so the changes below leave original's parts alone.
        for (auto [name, content] : original.Parts()) {
            // A word of Latin-1 beside the template's Chinese.
            if (documentEncoded && name == "word/document.xml") QVERIFY(WithBodyStarting(content, "<w:p><w:r><w:t>Prüfung</w:t></w:r></w:p>"));
            // Encoded in place: InEncoding reads its copy before it writes content.
            if (encoded != encodings.end() && encoded->second.count(name) != 0) QVERIFY(InEncoding(content, encoded->second.at(name), content));
            // The declaration is cut only where the part starts with "<?xml ".
            if (kind == QLatin1String("no declarations") && content.rfind("<?xml ", 0) == 0) content.erase(0, content.find("?>") + 2);
            if (kind == QLatin1String("no relationships") && name == "word/_rels/document.xml.rels") continue;
            const auto rename = renamed.find(kind.toStdString());
            // Upper-cases the ASCII letters of the name byte by byte.
            if (rename != renamed.end() && name == rename->second)
                std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
            parts.emplace_back(name, content);
        }
        // Same name as the chart would take apart from case, so the export must pick a name that
        // does not clash.
        if (kind == QLatin1String("picture in capitals")) parts.emplace_back("word/media/TAV_CHART1.bmp", "not the chart");
        // A file with the name of the folder where the chart goes.
        if (kind == QLatin1String("media part")) parts.emplace_back("word/media", "not the chart");
        // A new package of just these parts, built from nothing.
        QVERIFY(WriteTemplate(window, AddToZip({}, THandEntries(parts.begin(), parts.end()))));

        const QString report = window.reports + QStringLiteral("/report.docx");
        window.Export(window.form->ActExportWord, report);
        QVERIFY(window.recorder.Messages().empty());
        QCOMPARE(window.opened, QStringList{report});
        // The template's parts, the chart picture and the relationships that point to it, no two of
        // their names standing for one part for Office.
        const std::vector<std::string> names = ZipNames(ReadFileBytes(report));
        // The template's parts plus the chart, plus one more where the template had no document
        // relationships: the export must supply them.
        QCOMPARE(names.size(), parts.size() + 1 + (kind == QLatin1String("no relationships")));
        QSet<QString> keys;
        for (const std::string& name : names) keys << QString::fromStdString(name).toLower();
        // Lower-casing leaves as many names as before, so no two names differ only in case.
        QCOMPARE(std::size_t(keys.size()), names.size());
        QTemporaryDir out;
        const QString printed = ConvertToPdf(report, out.path());
        QVERIFY(!printed.isEmpty());
        // Without the template's styles the lines break elsewhere: the text is compared without blanks.
        QString text = pdf::Run(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        // The whitespace is gone, so "西郊变 10kV" is looked for as "西郊变10kV". "112.1ms" is break
        // 12's time.
        for (const char* expected : {"断路器动特性试验报告", "西郊变10kV", "金短", "112.1ms", "复测合格"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        if (documentEncoded) QVERIFY(text.contains(QStringLiteral("Prüfung")));
        // A header line, a rule and a line for the one picture: the chart, of its size on screen.
        const QStringList images =
            pdf::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printed}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Exactly three lines, so exactly one image.
        QCOMPARE(images.size(), 3);
        const QStringList fields = images[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY(fields.size() > 4);
        const QSize chart = window.form->ChartPanel()->MyChart->size();
        // In pdfimages' list, the fourth and fifth fields are the width and height in pixels.
        QCOMPARE(QSize(fields[3].toInt(), fields[4].toInt()), chart);
    }

    void bothDocumentsOpenInLibreOffice()
    {
        if (LibreOffice().isEmpty()) QSKIP("soffice (LibreOffice) is not installed: the documents are not opened in it");
        TOfficeWindow window;
        // Close-open, so "金短" is among the columns and can be looked for in the text.
        ShowTest(window, 0, 2);
        const QString word = window.reports + QStringLiteral("/word-report.docx");
        const QString excel = window.reports + QStringLiteral("/excel-report.xlsx");
        window.Export(window.form->ActExportWord, word);
        window.Export(window.form->ActExportExcel, excel);
        QVERIFY(window.recorder.Messages().empty());
        QTemporaryDir out;
        for (const QString& document : {word, excel}) {
            const QString printed = ConvertToPdf(document, out.path());
            QVERIFY2(!printed.isEmpty(), qPrintable(document));
            const QString text = pdf::Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), printed, QStringLiteral("-")});
            // "-layout" keeps the blanks, so the texts are looked for as the reports write them.
            for (const char* expected : {"断路器动特性试验报告", "西郊变 10kV", "三相同期", "A 相同期", "金短", "C4",
                                         "101.1 ms", "112.1 ms", "45.3 mm", "复测合格"})
                QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
            // A header line, a rule and a line per picture: the chart is on the page.
            const QStringList images =
                pdf::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printed}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // At least one image; an Excel page may list more lines than Word's.
            QVERIFY2(images.size() >= 3, qPrintable(document));
        }
        // The Word report fits one page, picture included.
        QCOMPARE(pdf::Info(out.path() + QStringLiteral("/word-report.pdf")).pages, 1);
    }
};

// Builds main from the test class; the moc include supplies the code its Q_OBJECT declares.
QTEST_MAIN(OfficeExportTest)
#include "OfficeExportTest.moc"
