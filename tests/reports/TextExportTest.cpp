// The text export: the file's bytes for a test on screen, its name from the clock, the columns of
// each contact type, and what a failing export does to the save it runs in.
#include <QTest>

#include <sys/stat.h>

#include "ReportsFixture.h"
#include "core/GbkText.h"
#include "reports/TextExport.h"

namespace {

// Tests the text export run from the main window: the exact GBK bytes written for a close-open
// test, the file name taken from a clock fixed by TFixedClock, the result lines each contact type
// and operation give, and how a repeated or failing export behaves inside a save. Each slot builds
// a TExportWindow and puts values on screen with ShowCloseOpen, Show and Type. It then either
// triggers a menu action that writes into the Data folder of the window's private folder, or calls
// TextReport on ShownTexts directly and splits the decoded result with Lines. The clock has to be
// fixed before the action runs, because the file name comes from it; kNoon gives
// 20260312080507.txt.
const QDateTime kNoon(QDate(2026, 3, 12), QTime(8, 5, 7));

// The clock stands at At while this lives.
class TFixedClock {
public:
    // Installs a clock that always returns the given time and keeps the one it replaced, which the
    // destructor puts back. Every export meant to see that time must run while this object lives.
    explicit TFixedClock(QDateTime at) : FPrevious(SetExportClock([at] { return at; })) {}
    ~TFixedClock() { SetExportClock(std::move(FPrevious)); }

private:
    // The clock that was in place before, handed back to SetExportClock on destruction.
    TExportClock FPrevious;
};

// Path() is joined without a separator, here and for the save path below, so these tests rely on
// it ending in one.
QString DataFolder(const TExportWindow& window) { return window.folder.Path() + QStringLiteral("Data"); }

// A close-open of metal contacts on screen, header typed with stray blanks, some values empty.
void ShowCloseOpen(TExportWindow& window)
{
    gTestParam.iTestMode = 0;
    // Contact type 0 with operation 2 gives the metal close-open columns, the layout the stored
    // expected file was written for.
    window.SetMode(0, 2);
    // The test parameters hold GBK bytes, so the UTF-8 literals are converted before ShowTestInfo
    // puts them on screen.
    gTestParam.strSpeedFile = Utf8ToGbk("ZN63A-12");
    gTestParam.strUserCoop = Utf8ToGbk("检修公司");
    gTestParam.strTestUser = Utf8ToGbk("张工");
    window.form->ShowTestInfo();
    // The blanks, tab and empty remark lines are typed on purpose; the expected file fixes how the
    // export treats them.
    window.Type("EdtDuanluAddr", QStringLiteral("  西郊变 10kV\t"));
    window.Type("EdtTestDate", QStringLiteral("2026-03-12"));
    window.Type("MemoRemark", QStringLiteral("  分闸线圈已更换\n二次回路 \n\n复测合格\n"));
    // G2 is padded, Jd2 holds only blanks and Ts2 is absent, so how the export handles such cells
    // is part of the byte comparison.
    const std::pair<const char*, const char*> results[] = {
        {"gChanEdtG1", "123.4"}, {"gChanEdtTs1", "2.6"},   {"gChanEdtTc1", "1"},        {"gChanEdtJd1", "45.0"},
        {"gChanEdtG2", " 124.0 "}, {"gChanEdtTc2", "0"},   {"gChanEdtJd2", "   "},      {"EdtAx", "2.1"},
        {"EdtAlldistance", "45.3"}, {"EdtSpeed", "3.42"}, {"EdtVoltage", "219"},       {"EdtTrigR", "1.8"},
        {"EdtJDTime", "32.5"},
    };
    for (const auto& [name, text] : results) window.Show(name, text);
}

// Decodes GBK to UTF-8 and splits on CRLF, the line end the export writes; a bare LF would stay
// inside a line.
QStringList Lines(const QByteArray& gbk)
{
    QStringList lines = QString::fromStdString(GbkToUtf8(gbk.toStdString())).split(QStringLiteral("\r\n"));
    // Only one trailing empty entry is dropped, so blank lines inside the file stay as empty
    // strings that the tests count.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last line end
    return lines;
}

}  // namespace

class TextExportTest : public QObject {
    Q_OBJECT

private slots:
    // Compares the whole written file with the stored expected file. It also checks that the menu
    // action named the file from the clock without opening a dialog.
    void menuEntryWritesTheFileByteForByte()
    {
        TExportWindow window;
        ShowCloseOpen(window);
        TFixedClock clock(kNoon);
        QVERIFY(window.form->ActExportTxt->isEnabled());
        window.form->ActExportTxt->trigger();
        // One entry only, hidden ones included, so no temporary file is left beside the export.
        QCOMPARE(FolderEntries(DataFolder(window)), QStringList{QStringLiteral("20260312080507.txt")});
        const QByteArray written = ReadBytes(DataFolder(window) + QStringLiteral("/20260312080507.txt"));
        const QByteArray expected = ReadBytes(QStringLiteral(TAV_REPORTS_TEST_DATA "/text-export-close-open.txt"));
        // Makes sure the expected file was read, since an unreadable one would give empty bytes.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(written, expected);
        QVERIFY(written.contains("\r\n\xCF\xDF\xC8\xA6\xB5\xE7\xD7\xE8=1.8 \xA6\xB8\r\n"));  // 线圈电阻=1.8 Ω in GBK
        QVERIFY(window.recorder.Messages().empty());
        QVERIFY(window.asked.isEmpty());  // no dialog
    }

    void nameCarriesTheYearUnpaddedAndTwoDigitsForTheRest_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("name");
        QTest::newRow("morning") << kNoon << "20260312080507.txt";
        QTest::newRow("new year's eve") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)) << "20251231235959.txt";
        QTest::newRow("three-digit year") << QDateTime(QDate(987, 1, 2), QTime(3, 4, 5)) << "9870102030405.txt";
    }
    // The year is written as it is and the other fields with two digits: 987-01-02 03:04:05 gives
    // 9870102030405.txt, with no padding on the year.
    void nameCarriesTheYearUnpaddedAndTwoDigitsForTheRest()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(TextExportName(now)), name);
    }

    void breakLinesFollowTheColumnsOfTheContactType_data()
    {
        QTest::addColumn<int>("touchType");
        QTest::addColumn<int>("operateMode");
        QTest::addColumn<QStringList>("lines");
        const QString time = QStringLiteral("A1时间=1.0 ms");
        QTest::newRow("metal close") << 0 << 0
                                     << QStringList{time, QStringLiteral("A1弹跳=2.0 ms"), QStringLiteral("A1次数=3 次")};
        QTest::newRow("metal open-close") << 0 << 3
                                          << QStringList{time, QStringLiteral("A1弹跳=2.0 ms"), QStringLiteral("A1次数=3 次")};
        QTest::newRow("metal open-close-open")
            << 0 << 4
            << QStringList{time, QStringLiteral("A1弹跳=2.0 ms"), QStringLiteral("A1次数=3 次"), QStringLiteral("A1金短=5.0 ms")};
        QTest::newRow("resistor close")
            << 1 << 0
            << QStringList{time, QStringLiteral("A1投入=2.0 ms"), QStringLiteral("A1切出=4.0 ms"), QStringLiteral("A1合阻=3 Ω")};
        QTest::newRow("resistor open") << 1 << 1 << QStringList{time, QStringLiteral("A1切出=4.0 ms")};
        QTest::newRow("resistor close-open")
            << 1 << 2 << QStringList{time, QStringLiteral("A1合阻=3 Ω"), QStringLiteral("A1金短=5.0 ms")};
        QTest::newRow("resistor open-close") << 1 << 3 << QStringList{time, QStringLiteral("A1合阻=3 Ω")};
        QTest::newRow("graphite") << 2 << 0 << QStringList{time, QStringLiteral("A1阻触时间=2.0 ms")};
        // An unknown contact type: the table lays it out as metal, the file writes two columns.
        QTest::newRow("contact type 5") << 5 << 4 << QStringList{time, QStringLiteral("A1弹跳=2.0 ms")};
    }
    // Fills breaks 1 and 12 with the same five values and checks which A1 lines the report writes
    // for each contact type and operation. It then checks that the twelve break blocks follow each
    // other with nothing in between.
    void breakLinesFollowTheColumnsOfTheContactType()
    {
        QFETCH(int, touchType);
        QFETCH(int, operateMode);
        QFETCH(QStringList, lines);
        TExportWindow window;
        window.SetMode(touchType, operateMode);
        // Breaks 1 and 12 are the first and last, so both ends of the block run carry values; the
        // last block's lines begin with C4.
        for (int k : {1, 12}) {
            const std::pair<const char*, const char*> cells[] = {
                {"G", "1.0"}, {"Ts", "2.0"}, {"Tc", "3"}, {"Tx", "4.0"}, {"Jd", "5.0"}};
            for (const auto& [column, text] : cells) window.Show(TResultModel::ChanEdit(column, k), text);
        }
        const QStringList all = Lines(QByteArray::fromStdString(TextReport(ShownTexts(*window.form))));
        // Keeping only the lines that start with A1 leaves exactly the first break's lines, in
        // their order.
        QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^A1"))), lines);
        // Every break has its lines, one block after the other.
        const int first = static_cast<int>(all.indexOf(lines.first()));
        // With n lines per break, break 12's last line sits at first + 12n - 1; for metal close, n
        // is 3, so it is 35 lines after the first A1 line.
        QCOMPARE(all.at(first + 12 * lines.size() - 1), QString(lines.last()).replace(QStringLiteral("A1"), QStringLiteral("C4")));
        // A blank line on each side shows the twelve blocks make up the whole break section.
        QCOMPARE(all.at(first - 1), QString());
        QCOMPARE(all.at(first + 12 * lines.size()), QString());
    }

    void withNoTestEveryLineIsThereWithoutValues()
    {
        TExportWindow window;
        window.SetMode(0, 0);
        window.form->ClearResultFields();
        const QStringList lines = Lines(QByteArray::fromStdString(TextReport(ShownTexts(*window.form))));
        // Title, blank, nine header lines, blank, 12 x 3 break lines, blank, 23 summary lines.
        QCOMPARE(lines.size(), 2 + 9 + 1 + 36 + 1 + 23);
        QCOMPARE(lines.at(0), QStringLiteral("断路器动特性试验报告"));
        // From the blank after the title on, every line is either empty or a label ending in '='
        // with no value.
        for (int i = 2; i < lines.size(); ++i) QVERIFY2(lines[i].isEmpty() || lines[i].endsWith(QLatin1Char('=')), qPrintable(lines[i]));
        QCOMPARE(lines.at(10), QStringLiteral("备    注="));
        QCOMPARE(lines.at(12), QStringLiteral("A1时间="));
        QCOMPARE(lines.last(), QStringLiteral("再分时间="));
    }

    // Both exports run in the same fixed second, so the second one replaces the first file instead
    // of adding one, and its content shows the new value 7.7.
    void twoExportsInOneSecondLeaveTheSecond()
    {
        TExportWindow window;
        ShowCloseOpen(window);
        TFixedClock clock(kNoon);
        window.form->ActExportTxt->trigger();
        window.Show("EdtAx", "7.7");
        window.form->ActExportTxt->trigger();
        // A single entry: no second file and no leftover temporary.
        QCOMPARE(FolderEntries(DataFolder(window)), QStringList{QStringLiteral("20260312080507.txt")});
        const QStringList lines = Lines(ReadBytes(DataFolder(window) + QStringLiteral("/20260312080507.txt")));
        QVERIFY(lines.contains(QStringLiteral("A 相同期=7.7 ms")));
        QVERIFY(!lines.contains(QStringLiteral("A 相同期=2.1 ms")));
        QVERIFY(window.recorder.Messages().empty());
    }

    void aFailedExportIsShownAndTheSaveStillHappens_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only Data folder") << "read-only folder" << QStringLiteral("没有写入权限");
        QTest::newRow("Data is a file") << "file" << QStringLiteral("路径中有一项不是文件夹");
        QTest::newRow("read-only earlier export of that name") << "read-only file" << QStringLiteral("没有写入权限");
    }
    // Blocks the export in one of three ways and then saves. The save must still write the record,
    // mark the data saved and set the title. The warning must name the export file and the reason,
    // and whatever blocked the export must be left untouched.
    void aFailedExportIsShownAndTheSaveStillHappens()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        TExportWindow window;
        MakeCloseTest(5);
        window.form->ShowTestInfo();
        window.form->UpdateFileActions();
        TFixedClock clock(kNoon);
        const QString data = DataFolder(window);
        const QString earlier = data + QStringLiteral("/20260312080507.txt");
        // Data exists as a plain file, so the export cannot create the folder and fails with the
        // not-a-folder reason.
        if (blocker == QLatin1String("file")) {
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
        } else {
            QVERIFY(QDir().mkdir(data));
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier export");
            file.close();
            const bool fileReadOnly = blocker == QLatin1String("read-only file");
            // 0555 makes the folder read-only. For the read-only file case the folder stays
            // writable (0777) and only the earlier file is made 0444.
            QVERIFY(chmod(QFile::encodeName(data).constData(), fileReadOnly ? 0777 : 0555) == 0);
            if (fileReadOnly) QVERIFY(chmod(QFile::encodeName(earlier).constData(), 0444) == 0);
        }
        // The window's folder has to stay writable so the save can create its subfolder and record
        // while permissions apply.
        QVERIFY(chmod(QFile::encodeName(window.folder.Path()).constData(), 0777) == 0);
        const QString path = window.folder.Path() + QStringLiteral("测试记录/西郊变.ruv");
        window.answers << path;
        {
            // Makes the permission bits above count even for root, and only during the save; the
            // checks after the block run with the previous file user again.
            TPermissionsApply permissions;
            window.form->ActSave->trigger();
        }
        // Whatever blocked the export, the message names the file it meant to write,
        // Data/20260312080507.txt.
        QCOMPARE(window.MessageTexts(),
                 std::vector<std::string>{"文本格式导出失败！\r\r请查看文件夹“Data”能否写入、磁盘是否已满！\r\r文件：" +
                                          earlier.toStdString() + "\r原因：" + reason.toStdString()});
        QCOMPARE(window.recorder.Messages().at(0).caption, std::string("TavmeterV1.2"));
        QCOMPARE(window.recorder.Messages().at(0).icon, TMsgIcon::Warning);
        // The record is written even though the export failed.
        QVERIFY(QFile::exists(path));
        QCOMPARE(int(gDataSaved), 1);
        QCOMPARE(window.form->windowTitle(), QStringLiteral("TavmeterV1.2 - 西郊变.ruv"));
        if (blocker == QLatin1String("file")) {
            QCOMPARE(ReadBytes(data), QByteArray("not a folder"));
        } else {
            QCOMPARE(FolderEntries(data), QStringList{QStringLiteral("20260312080507.txt")});
            QCOMPARE(ReadBytes(earlier), QByteArray("earlier export"));
        }
    }

    // A Save As whose dialog is cancelled still writes the export first, and saves no record.
    void everySaveWritesTheExportFirst()
    {
        TExportWindow window;
        MakeCloseTest(5);
        window.form->ShowTestInfo();
        window.form->UpdateFileActions();
        TFixedClock clock(kNoon);
        window.form->ActSaveAs->trigger();  // the dialog cancelled: the export is written all the same
        // The one request is the save dialog, answered empty because answers holds nothing.
        QCOMPARE(window.asked.size(), 1);
        QCOMPARE(FolderEntries(DataFolder(window)), QStringList{QStringLiteral("20260312080507.txt")});
        QCOMPARE(int(gDataSaved), 0);
        QVERIFY(window.recorder.Messages().empty());
    }
};

QTEST_MAIN(TextExportTest)
#include "TextExportTest.moc"
