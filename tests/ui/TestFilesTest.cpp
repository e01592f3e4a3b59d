// Start-up and shut-down state, and the test files as the operator handles them: save, save as,
// open, the recent-files menu, the question before unsaved data goes, and the unsaved test kept when
// the program is closed with nobody to answer.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "FileSizeLimit.h"
#include "QtChecks.h"
#include "ScopedMessageHandler.h"
#include "StandardErrorCapture.h"
#include "SystemCallFaults.h"
#include "UiFixture.h"
#include "core/Password.h"
#include "core/Settings.h"
#include "core/TestFile.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/chart/TChartSeries.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"

// Registers TCallFault with Qt's meta-type system so that a QList of it can be a QTest data column
// and be read back with QFETCH in the unattended-close test.
Q_DECLARE_METATYPE(TCallFault)

namespace {

// Answers every file dialog with the next queued name (empty: cancelled) and keeps what was asked.
struct TChooserScript {
    // Answers are taken from the front, one per dialog, and tests append them before triggering an
    // action. Once the queue is empty every further dialog gets an empty string, which counts as a
    // cancelled dialog.
    QStringList answers;
    // Every request is kept in order, cancelled ones included, so tests can check how many dialogs
    // came up and their title, start folder, filter, default suffix and save flag.
    QList<TFileDialogRequest> asked;
    // The returned closure captures this, so the script must outlive any window holding it. init
    // resets the member in place with chooser = {}, so the address stays valid across tests.
    TFileChooser Chooser()
    {
        return [this](const TFileDialogRequest& request) {
            asked << request;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
};

// What the operator sees of the test in memory and can do with it, and the state behind it.
struct TOnScreen {
    QString title;
    // The result table's texts, keyed by edit name.
    std::map<std::string, std::string> results;
    // Break series come first, indexed 1 to kBreakCount, followed by the four other series in the
    // order OnScreen pushes them.
    std::vector<std::size_t> seriesPoints;  // A1 .. C4, travel, speed, coil voltage, coil current
    std::vector<bool> fileActions;          // 保存, 另存, 页面设置, 打印预览, 打印
    // Copies of the globals gDataValid, gDataSaved and gTestParam.iM3TestTime, so that a snapshot
    // also covers state the window does not show.
    int valid = 0;
    int saved = 0;
    int testTime = 0;
    // Copies of the raw buffers, so a failed open that touched the data but not the chart would
    // still differ.
    std::vector<TByteBuffer> curves;  // voltage, current, travel, A1 .. C4
    // The defaulted comparison checks every field memberwise, so a snapshot taken before an action
    // and one taken after can be compared with a single QVERIFY.
    bool operator==(const TOnScreen&) const = default;
};

// Takes everything from the window and the globals at one moment. Channels are indexed from 1 to
// kBreakCount inclusive, matching gChanSeries and gChanData.
TOnScreen OnScreen(TFrmMain& frm)
{
    TOnScreen state;
    state.title = frm.windowTitle();
    state.results = frm.Results().Texts();
    const TChartPanel& chart = *frm.ChartPanel();
    for (int k = 1; k <= kBreakCount; ++k) state.seriesPoints.push_back(chart.gChanSeries[k]->Count());
    for (const TChartSeries* series : {chart.SeriesDistance, chart.SeriesSpeed, chart.SeriesV, chart.SeriesI})
        state.seriesPoints.push_back(series->Count());
    for (const QAction* action : {frm.ActSave, frm.ActSaveAs, frm.ActPageSet, frm.ActPrintView, frm.ActPrint})
        state.fileActions.push_back(action->isEnabled());
    state.valid = gDataValid;
    state.saved = gDataSaved;
    state.testTime = gTestParam.iM3TestTime;
    // The voltage, current and travel curves go first, then the breaks, matching the order of the
    // curves comment.
    state.curves = {gVoltData, gCurrData, gTravelData};
    for (int k = 1; k <= kBreakCount; ++k) state.curves.push_back(gChanData[k]);
    return state;
}

// Flattens the recorded messages in the order they came. Comparing the result with a whole vector
// checks both the texts and that no other message was shown.
std::vector<std::string> Texts(const TMessageRecorder& recorder)
{
    std::vector<std::string> texts;
    for (const TMessage& message : recorder.Messages()) texts.push_back(message.text);
    return texts;
}

// Callers wrap this in QVERIFY, so a false result fails the test where the file was needed.
// nodiscard keeps a call from dropping it.
[[nodiscard]] bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    VERIFY_OR_FALSE(file.open(QIODevice::WriteOnly));
    // write returns a qint64 byte count, so comparing it with the array size catches a short write
    // as well as an error.
    COMPARE_OR_FALSE(file.write(bytes), bytes.size());
    return true;
}

}  // namespace

// Each test slot gets a fresh fixture folder, message recorder and dialog script from init, and
// cleanup drops them.
class TestFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TUiTestFolder> folder;
    std::unique_ptr<TMessageRecorder> recorder;
    // The script every window from NewWindow answers its file dialogs with.
    TChooserScript chooser;

    // A test in memory as a finished test run leaves it: valid, unsaved, the window told.
    static void RunTest(TFrmMain& frm, int testTimeTenths)
    {
        // The fixture fills the shared test data first; the window calls that follow then show it.
        // The tests expect the caption "未保存数据" and Save enabled afterwards.
        MakeCloseTest(testTimeTenths);
        frm.ArrangeResultColumns();
        frm.ShowTestInfo();
        frm.UpdateCaption();
        frm.UpdateFileActions();
    }

    // The chooser is installed before the window is returned, so every dialog the test triggers
    // goes to the script.
    std::unique_ptr<TFrmMain> NewWindow()
    {
        auto frm = std::make_unique<TFrmMain>();
        frm->SetFileChooser(chooser.Chooser());
        // Clearing after construction, not before, is what drops the start-up message, so tests
        // see only messages from their own actions.
        recorder->Clear();  // the port failure at start
        return frm;
    }

private slots:
    // QtTest calls this before each test function and each data row, so no queued answer, recorded
    // message or file carries over.
    void init()
    {
        folder = std::make_unique<TUiTestFolder>();
        recorder = std::make_unique<TMessageRecorder>();
        chooser = {};
    }
    // QtTest calls this after each test function and row, also after a failed check, so the
    // folders of failed tests are removed as well.
    void cleanup()
    {
        recorder.reset();
        folder.reset();
    }

    // The first window is built and destroyed at once, with nothing stored. The second part stores
    // an encoded "4711" and checks that a new window reads it back decoded into gPassword.
    void passwordDefaultsAndIsWrittenBackScrambled()
    {
        NewWindow().reset();  // no value stored yet: the default, written at the end
        std::string stored;
        QVERIFY(RegistryReadString(kPasswordKey, kPasswordValue, stored));
        std::string expected = kDefaultPassword;
        // The expected value goes through the same EncodePassword, so this checks that the stored
        // default is encoded, not what the encoding is.
        EncodePassword(expected, static_cast<int>(expected.size()));
        QCOMPARE(stored, expected);

        std::string scrambled = "4711";
        // The length passed is the four characters of "4711".
        EncodePassword(scrambled, 4);
        QVERIFY(RegistryWriteString(kPasswordKey, kPasswordValue, scrambled));
        auto frm = NewWindow();
        QCOMPARE(gPassword, std::string("4711"));
    }

    void settingsAreSavedWhenTheWindowGoes()
    {
        auto frm = NewWindow();
        gTestParam.iM3TestTime = 37;
        // Destroying the window is what writes the settings. Zeroing the value afterwards makes
        // sure 37 can only come back from storage through LoadSettings.
        frm.reset();
        gTestParam.iM3TestTime = 0;
        LoadSettings();
        QCOMPARE(int(gTestParam.iM3TestTime), 37);
        QVERIFY(recorder->Messages().empty());
    }

    void saveThenOpenGivesTheTestBack()
    {
        auto frm = NewWindow();
        RunTest(*frm, 10);
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
        // The spaces around the date must be gone after the file is reopened, where the edit reads
        // "2026-12-12".
        frm->ResultTable()->Edit("EdtTestDate")->setText(QStringLiteral("  2026-12-12 "));
        const QString path = folder->Path() + QStringLiteral("测试记录/西郊 #1.ruv");
        chooser.answers << path;
        frm->ActSave->trigger();
        QCOMPARE(chooser.asked.size(), 1);
        QCOMPARE(chooser.asked[0].title, QStringLiteral("保存当前测试数据"));
        // The save dialog starts in the test folder 测试记录 under the fixture path, not in the folder
        // of a previous file.
        QCOMPARE(chooser.asked[0].folder, folder->Path() + QStringLiteral("测试记录"));
        QCOMPARE(chooser.asked[0].filter, QStringLiteral("测试数据文件(*.ruv)"));
        QCOMPARE(chooser.asked[0].defaultSuffix, QStringLiteral("ruv"));
        QVERIFY(chooser.asked[0].save);
        QVERIFY(QFile::exists(path));
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 西郊 #1.ruv"));
        QVERIFY(!frm->ActSave->isEnabled());
        QVERIFY(frm->ActSaveAs->isEnabled());
        // Only an open adds a path; the reopen below puts this path at the front.
        QVERIFY(gRecentFiles.empty());  // a save adds nothing to the recent files

        // Another window, as after a restart, opens it again.
        frm.reset();
        // Shared state is reset before a new window is built, as after a restart, so everything
        // checked below comes from the file.
        ResetSharedState();
        frm = NewWindow();
        chooser.answers << path;
        frm->ActOpen->trigger();
        QCOMPARE(chooser.asked.last().title, QStringLiteral("打开试验数据"));
        QVERIFY(!chooser.asked.last().save);
        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(int(gDataSaved), 1);
        QCOMPARE(int(gTestParam.iM3TestTime), 10);
        // Fixed values the fixture's 1.0 s test gives. Matching them exactly shows the margin and
        // the whole break 5 curve came back.
        QCOMPARE(gDataEndMargin, 14);
        QCOMPARE(gChanData[5].size(), std::size_t{10005});
        QCOMPARE(frm->ResultTable()->Edit("EdtDuanluAddr")->text(), QStringLiteral("西郊变 10kV"));
        QCOMPARE(frm->ResultTable()->Edit("EdtDuanluType")->text(), QStringLiteral("ZN63A-12"));
        QCOMPARE(frm->ResultTable()->Edit("EdtTestDate")->text(), QStringLiteral("2026-12-12"));
        QCOMPARE(frm->ResultTable()->Edit("EdtActMode")->text(), QStringLiteral("合闸"));
        // The fixture closes break k at sample 1400 + 7k with one bounce of 0.6 ms after 2 ms, on a
        // coil voltage of raw 212.
        const std::pair<const char*, const char*> results[] = {
            {"gChanEdtG1", "140.7"}, {"gChanEdtG12", "148.4"}, {"gChanEdtTs1", "2.6"},
            {"gChanEdtTc1", "1"},    {"EdtAx", "2.1"},         {"EdtVoltage", "219"},
        };
        // Following the fixture comment above: break 1 closes at sample 1407 and shows 140.7, and
        // break 12 at 1484 shows 148.4. The bounce after 2 ms lasting 0.6 ms gives Ts1 2.6, and
        // the single bounce gives Tc1 1.
        for (const auto& [name, text] : results)
            QCOMPARE(frm->ResultTable()->Edit(name)->text(), QString::fromUtf8(text));
        // The chart is drawn: every break, the travel and the coil current.
        for (int k = 1; k <= kBreakCount; ++k) QVERIFY(frm->ChartPanel()->gChanSeries[k]->Count() > 0);
        QVERIFY(frm->ChartPanel()->SeriesDistance->Count() > 0);
        QVERIFY(frm->ChartPanel()->SeriesI->Count() > 0);
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 西郊 #1.ruv"));
        QVERIFY(frm->ActSaveAs->isEnabled());
        QVERIFY(!frm->ActSave->isEnabled());
        QCOMPARE(gRecentFiles.front(), path.toStdString());
        QVERIFY(recorder->Messages().empty());
    }

    void failedSaveAsLeavesTheDataUnsaved()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        const QString path = folder->Path() + QStringLiteral("no such folder/x.ruv");
        chooser.answers << path;
        frm->ActSaveAs->trigger();
        QCOMPARE(chooser.asked.size(), 1);
        QCOMPARE(chooser.asked[0].title, QStringLiteral("另存为当前测试数据"));
        // The whole text is checked: the message, an empty line, the file and the reason,
        // separated by \r.
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"另存为数据文件失败！\r\r文件：" + path.toStdString() + "\r原因：文件夹不存在"});
        QCOMPARE(recorder->Messages().at(0).caption, std::string("TavmeterV1.2"));
        QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Information);
        // The failed save must leave the test unsaved, so it is still offered for saving later.
        QCOMPARE(int(gDataSaved), 0);
    }

    // A save that cannot be written names the file and the reason beneath its message; an earlier
    // file of that name stays as it was and the test stays unsaved.
    void aFailedSaveNamesTheFileAndTheReason_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        // Each blocker runs once through Save and once through Save As, six rows in all.
        for (const bool saveAs : {false, true}) {
            const char* action = saveAs ? "save as" : "save";
            QTest::addRow("%s, read-only earlier file", action) << saveAs << "read-only" << QStringLiteral("没有写入权限");
            QTest::addRow("%s, name over 255 bytes", action) << saveAs << "long name" << QStringLiteral("文件名太长");
            QTest::addRow("%s, a file where a folder should be", action)
                << saveAs << "file as folder" << QStringLiteral("路径中有一项不是文件夹");
        }
    }
    void aFailedSaveNamesTheFileAndTheReason()
    {
        QFETCH(bool, saveAs);
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        auto frm = NewWindow();
        RunTest(*frm, 5);
        const QString tests = folder->Path() + QStringLiteral("测试记录");
        QVERIFY(QDir().mkpath(tests));
        const QString earlier = tests + QStringLiteral("/earlier.ruv");
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the earlier test");
        }
        QString path = earlier;
        // The earlier file is left readable only by its owner, so writing over it must fail.
        if (blocker == QLatin1String("read-only")) QVERIFY(QFile::setPermissions(earlier, QFileDevice::ReadOwner));
        // 252 'n' characters plus ".ruv" make a 256-byte name, one more than the 255 the row is
        // named for.
        if (blocker == QLatin1String("long name")) path = tests + QLatin1Char('/') + QString(252, QLatin1Char('n')) + QStringLiteral(".ruv");
        // The path puts the new file under earlier.ruv, which is a regular file.
        if (blocker == QLatin1String("file as folder")) path = earlier + QStringLiteral("/x.ruv");
        chooser.answers << path;
        (saveAs ? frm->ActSaveAs : frm->ActSave)->trigger();
        const std::string message = saveAs ? "另存为数据文件失败！" : "保存数据文件失败！";
        QCOMPARE(Texts(*recorder), std::vector<std::string>{message + "\r\r文件：" + path.toStdString() + "\r原因：" + reason.toStdString()});
        QCOMPARE(recorder->Messages()[0].caption, std::string("TavmeterV1.2"));
        QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Information);
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the earlier test"));
        // Hidden entries are listed too, so a temporary file left behind by the failed save would
        // show up here.
        QCOMPARE(QDir(tests).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("earlier.ruv")});
        QCOMPARE(int(gDataSaved), 0);
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
    }

    void headerTextsOverTheirByteLimit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Ten Chinese characters are 20 bytes and fit; one more byte does not.
        QTest::newRow("site 21 bytes") << "EdtDuanluAddr" << "一二三四五六七八九十A"
                                       << "“地址/线”字符数应在20个字符以内\r\r请重新输入！";
        QTest::newRow("site 20 bytes") << "EdtDuanluAddr" << "一二三四五六七八九十" << "";
        QTest::newRow("tester 21 ascii") << "EdtTestUser" << "abcdefghijklmnopqrstu"
                                         << "“试验人员”字符数应在20个字符以内\r\r请重新输入！";
        // 255 characters fit the remark exactly.
        QTest::newRow("remark 255") << "MemoRemark" << QString(255, QLatin1Char('r')) << "";
        QTest::newRow("remark 256") << "MemoRemark" << QString(256, QLatin1Char('r'))
                                    << "“备注”字符数应在255个字符以内\r\r请重新输入！";
        // The two halves of 127 characters plus one newline make 255 characters on screen. With CR
        // LF counted as two bytes the remark is 127 + 2 + 127 = 256, one over.
        QTest::newRow("remark lines count their CR LF") << "MemoRemark" << QString(127, 'a') + "\n" + QString(127, 'b')
                                                        << "“备注”字符数应在255个字符以内\r\r请重新输入！";
    }
    void headerTextsOverTheirByteLimit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto frm = NewWindow();
        // Old values are set first so the checks below can tell which fields were taken from the
        // edits before gathering stopped.
        gTestParam.strDuanluAddr = "old site";
        gTestParam.strTestDate = "old date";
        gTestParam.strRemark = "old remark";
        if (edit == QStringLiteral("MemoRemark"))
            frm->ResultTable()->Remark()->setPlainText(text);
        else
            frm->ResultTable()->Edit(edit.toStdString())->setText(text);
        frm->ResultTable()->Edit("EdtDuanluNum")->setText(QStringLiteral("SN-1"));
        // GatherTestInfo is expected to return true exactly when no message is wanted.
        const bool whole = frm->GatherTestInfo();
        QCOMPARE(whole, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(recorder->Messages().empty());
            return;
        }
        QCOMPARE(Texts(*recorder), std::vector<std::string>{message.toStdString()});
        // The field too long and every field after it keep their values.
        QCOMPARE(gTestParam.strRemark, std::string("old remark"));
        if (edit == QStringLiteral("MemoRemark")) {
            // The date edit was empty and is gathered before the remark, so it overwrote "old
            // date" with nothing.
            QCOMPARE(gTestParam.strTestDate, std::string());
            QCOMPARE(gTestParam.strDuanluNum, std::string("SN-1"));
        } else if (edit == QStringLiteral("EdtDuanluAddr")) {
            QCOMPARE(gTestParam.strTestDate, std::string("old date"));
            QCOMPARE(gTestParam.strDuanluAddr, std::string("old site"));
            // The site stops gathering before the number, so strDuanluNum keeps the empty value it
            // had instead of "SN-1".
            QCOMPARE(gTestParam.strDuanluNum, std::string());
        } else {
            QCOMPARE(gTestParam.strTestDate, std::string("old date"));
            QCOMPARE(gTestParam.strDuanluNum, std::string("SN-1"));
        }
    }

    void aTooLongTextStillSaves()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        frm->ResultTable()->Edit("EdtDuanluAddr")->setText(QString(21, QLatin1Char('x')));
        const QString path = folder->Path() + QStringLiteral("long.ruv");
        chooser.answers << path;
        frm->ActSave->trigger();
        // The one message is the length complaint. The save goes ahead anyway and marks the test
        // saved.
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        QVERIFY(QFile::exists(path));
        QCOMPARE(int(gDataSaved), 1);
    }

    // A test on screen, then an open of a file that cannot be read: one message naming the file and
    // why, and everything the operator saw and can do stays as it was.
    void failedOpenKeepsWhatIsOnScreen_data()
    {
        QTest::addColumn<bool>("fromRecentFiles");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("shownFromFile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("reason");
        const QString cutShort = QStringLiteral("文件不完整，数据被截短");
        // In every row a test from a file means no question, and an unsaved test means the
        // question comes first, so asked is always the opposite of shownFromFile.
        QTest::newRow("open dialog, file cut short, unsaved test") << false << "cut" << false << true << cutShort;
        QTest::newRow("open dialog, negative array length, test from a file")
            << false << "negative" << true << false << QStringLiteral("文件格式不是测试数据文件");
        QTest::newRow("recent file cut short, test from a file") << true << "cut" << true << false << cutShort;
        QTest::newRow("recent file gone, unsaved test") << true << "missing" << false << true << QStringLiteral("文件不存在");
        QTest::newRow("recent file is a folder, test from a file")
            << true << "folder" << true << false << QStringLiteral("这是一个文件夹，不是文件");
        QTest::newRow("recent file is empty, test from a file") << true << "empty" << true << false << QStringLiteral("文件是空的");
    }
    void failedOpenKeepsWhatIsOnScreen()
    {
        QFETCH(bool, fromRecentFiles);
        QFETCH(QString, damage);
        QFETCH(bool, shownFromFile);
        QFETCH(bool, asked);
        QFETCH(QString, reason);
        // A good file of a 0.5 s test, then the damaged one made from it.
        MakeCloseTest(5);
        const QString good = folder->Path() + QStringLiteral("good.ruv");
        QVERIFY(SaveTestFile(good.toStdString()));
        const QString bad = folder->Path() + QStringLiteral("bad.ruv");
        if (damage == QStringLiteral("cut")) {
            QVERIFY(QFile::copy(good, bad));
            // The length field at offset 279 takes 4 bytes, so the cut falls 2000 bytes into the
            // curve data.
            QVERIFY(QFile::resize(bad, 279 + 4 + 2000));  // within the voltage curve
        } else if (damage == QStringLiteral("negative")) {
            QVERIFY(QFile::copy(good, bad));
            QFile file(bad);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(279));  // the voltage curve's length: -1
            // Four 0xff bytes overwrite the whole length field.
            QCOMPARE(file.write(QByteArray(4, '\xff')), qint64{4});
        } else if (damage == QStringLiteral("folder")) {
            // For "missing" nothing is made at all, so bad.ruv does not exist.
            QVERIFY(QDir().mkdir(bad));
        } else if (damage == QStringLiteral("empty")) {
            QFile empty(bad);
            // The file is closed at the end of the block with no bytes written.
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }

        // On screen: a 1.0 s test with its results and chart, unsaved or from a file.
        auto frm = NewWindow();
        // Page set, print preview and print get empty commands, so nothing real runs for them. The
        // test checks their actions enabled before the open.
        for (TMainCommand command : {TMainCommand::PageSet, TMainCommand::PrintView, TMainCommand::Print})
            frm->InstallCommand(command, [] {});
        RunTest(*frm, 10);
        // Results and chart are filled so the snapshot holds something a failed open could wipe.
        frm->CalculateAndShow();
        frm->DrawChart();
        QString title = QStringLiteral("TavmeterV1.2 - 未保存数据");
        if (shownFromFile) {
            // Saving to shown.ruv marks the test saved, so the open that follows asks no question
            // and Save is disabled.
            chooser.answers << folder->Path() + QStringLiteral("shown.ruv");
            frm->ActSave->trigger();
            title = QStringLiteral("TavmeterV1.2 - shown.ruv");
        }
        QCOMPARE(frm->windowTitle(), title);
        QVERIFY(frm->ChartPanel()->gChanSeries[1]->Count() > 0);
        QCOMPARE(frm->ResultTable()->Edit("gChanEdtG1")->text(), QStringLiteral("140.7"));
        QCOMPARE(frm->ActSave->isEnabled(), !shownFromFile);
        for (QAction* action : {frm->ActSaveAs, frm->ActPageSet, frm->ActPrintView, frm->ActPrint})
            QVERIFY(action->isEnabled());
        const TOnScreen before = OnScreen(*frm);

        recorder->Clear();
        recorder->QueueAnswer(TMsgResult::No);  // to the question, where it comes
        if (fromRecentFiles) {
            // Opens the path directly, as an entry of the recent-files menu does.
            frm->OpenHistroyFileClick(bad);
        } else {
            chooser.answers << bad;
            frm->ActOpen->trigger();
        }
        QStringList shown;
        for (const std::string& text : Texts(*recorder)) shown << QString::fromStdString(text);
        QStringList expected;
        if (asked) expected << QStringLiteral("要保存当前的测试数据吗？");
        expected << QStringLiteral("打开数据文件失败！\r\r文件：") + bad + QStringLiteral("\r原因：") + reason;
        QCOMPARE(shown, expected);
        QCOMPARE(recorder->Messages().back().caption, std::string("TavmeterV1.2"));
        QCOMPARE(recorder->Messages().back().icon, TMsgIcon::Information);
        QCOMPARE(frm->windowTitle(), title);
        QCOMPARE(frm->ResultTable()->Edit("gChanEdtG1")->text(), QStringLiteral("140.7"));
        // The whole snapshot must be unchanged, raw curves and the valid, saved and time globals
        // included.
        QVERIFY(OnScreen(*frm) == before);
        // A file that failed to open is not added to the recent files.
        QVERIFY(gRecentFiles.empty());
    }

    // The operator wanted the test kept, but no file was written (the save dialog cancelled): neither
    // an open nor a new test goes ahead, and the test stays.
    void replacingATestNotSavedAfterAllDoesNotGoAhead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("open dialog") << QStringLiteral("open");
        QTest::newRow("recent file") << QStringLiteral("recent");
        QTest::newRow("new test") << QStringLiteral("new");
    }
    void replacingATestNotSavedAfterAllDoesNotGoAhead()
    {
        QFETCH(QString, how);
        MakeCloseTest(5);
        const QString other = folder->Path() + QStringLiteral("other.ruv");
        // A good file to open from the recent list. The other two ways never reach it.
        QVERIFY(SaveTestFile(other.toStdString()));
        auto frm = NewWindow();
        bool setUpShown = false;
        // A new test would bring up the set-up dialog, so this records whether one was shown.
        frm->InstallSetUpDialog([&](int) { setUpShown = true; });
        RunTest(*frm, 10);
        frm->CalculateAndShow();
        frm->DrawChart();
        const TOnScreen before = OnScreen(*frm);
        // The Yes answers the question. With no path queued, the save dialog that follows is
        // cancelled.
        recorder->QueueAnswer(TMsgResult::Yes);  // then the save dialog is cancelled: no answer queued
        if (how == QStringLiteral("recent"))
            frm->OpenHistroyFileClick(other);
        else if (how == QStringLiteral("open"))
            frm->ActOpen->trigger();
        else
            frm->ActNew->trigger();
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"要保存当前的测试数据吗？"});
        // A single dialog means the open dialog never came up after the save was cancelled.
        QCOMPARE(chooser.asked.size(), 1);  // the save dialog only
        QCOMPARE(chooser.asked[0].title, QStringLiteral("保存当前测试数据"));
        QVERIFY(!setUpShown);
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
        QCOMPARE(int(gTestParam.iM3TestTime), 10);
        QVERIFY(OnScreen(*frm) == before);
    }

    void cancelledOpenStillRefreshesCaptionAndActions()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        // With the test marked saved and a file name set by hand, the open asks no question. Its
        // dialog is then cancelled.
        gDataSaved = 1;
        gTestFileName = "kept.ruv";
        frm->ActOpen->trigger();  // cancelled: no answer queued
        // RunTest left the caption on "未保存数据", so this title can only come from a fresh caption
        // update after the cancelled open.
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - kept.ruv"));
        QVERIFY(frm->ActSaveAs->isEnabled());
        QCOMPARE(int(gDataValid), 1);
        QVERIFY(!gVoltData.empty());
    }

    void openingAskedFirstWhetherToSaveUnsavedData()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        recorder->QueueAnswer(TMsgResult::No);
        frm->ActOpen->trigger();
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"要保存当前的测试数据吗？"});
        // The question offers Yes and No only, with no Cancel.
        QCOMPARE(recorder->Messages()[0].buttons, TMsgButtons::YesNo);
        QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Information);
        QCOMPARE(recorder->Messages()[0].caption, std::string("TavmeterV1.2"));
    }

    void recentFilesMenuOpensItsEntriesWithoutReordering()
    {
        // '&' in the name matters because a Qt menu reads it as a hot-key marker.
        const QString first = folder->Path() + QStringLiteral("记录&1.ruv");
        const QString second = folder->Path() + QStringLiteral("second.ruv");
        {
            auto frm = NewWindow();
            RunTest(*frm, 5);
            frm->ResultTable()->Edit("EdtTestUser")->setText(QStringLiteral("李工"));
            chooser.answers << first;
            frm->ActSave->trigger();
            RunTest(*frm, 5);
            chooser.answers << second;
            frm->ActSave->trigger();
        }
        QVERIFY(WriteFile(folder->Path() + QStringLiteral("OldFile.dat"),
                          QByteArray::fromStdString(Utf8ToGbk((second + "\r\n" + first + "\r\n").toStdString()))));
        // Reset so the new window reads the list from the file when it is built.
        ResetSharedState();
        auto frm = NewWindow();
        QVERIFY(frm->OldFiles1->menuAction()->isVisible());
        const QList<QAction*> entries = frm->OldFiles1->actions();
        QCOMPARE(entries.size(), 2);
        // The menu entry shows the ampersand doubled, so Qt draws it as written.
        QCOMPARE(entries[1]->text(), QString(first).replace("&", "&&"));  // shown as written, no hot key
        entries[1]->trigger();
        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(frm->ResultTable()->Edit("EdtTestUser")->text(), QStringLiteral("李工"));
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 记录&1.ruv"));
        // Opening from the menu leaves the list order as it was, unlike the open dialog, which
        // puts the path first.
        QCOMPARE(gRecentFiles, (std::vector<std::string>{second.toStdString(), first.toStdString()}));
        QVERIFY(recorder->Messages().empty());
    }

    void recentFilesMenuHiddenWithoutEntries()
    {
        auto frm = NewWindow();
        QVERIFY(!frm->OldFiles1->menuAction()->isVisible());
        frm.reset();
        // An empty list file must also leave the submenu hidden.
        QVERIFY(WriteFile(folder->Path() + QStringLiteral("OldFile.dat"), QByteArray()));
        frm = NewWindow();
        QVERIFY(!frm->OldFiles1->menuAction()->isVisible());
    }

    void closingWithUnsavedDataAsksFirst_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("fileWritten");
        QTest::newRow("yes, saved") << true << "kept.ruv" << true << true;
        QTest::newRow("no") << false << "" << true << false;
        // Yes followed by a cancelled save dialog must refuse the close and write no file.
        QTest::newRow("yes, then dialog cancelled") << true << "" << false << false;
    }
    void closingWithUnsavedDataAsksFirst()
    {
        QFETCH(bool, answerYes);
        QFETCH(QString, chosen);
        QFETCH(bool, closes);
        QFETCH(bool, fileWritten);
        auto frm = NewWindow();
        frm->show();
        RunTest(*frm, 5);
        recorder->QueueAnswer(answerYes ? TMsgResult::Yes : TMsgResult::No);
        const QString path = folder->Path() + QStringLiteral("kept.ruv");
        // With no path queued, the save dialog after Yes is cancelled.
        if (!chosen.isEmpty()) chooser.answers << path;
        // QWidget::close returns false when the close event was ignored, so this checks whether
        // the window refused.
        QCOMPARE(frm->close(), closes);
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"要保存当前的测试数据吗？"});
        QCOMPARE(QFile::exists(path), fileWritten);
    }

    void newTestAsksThenLeavesNoTest()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        frm->CalculateAndShow();
        frm->DrawChart();
        QVERIFY(!frm->ResultTable()->Edit("EdtVoltage")->text().isEmpty());
        recorder->QueueAnswer(TMsgResult::No);
        frm->ActNew->trigger();
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"要保存当前的测试数据吗？"});
        QCOMPARE(int(gDataValid), 0);
        // After the question is answered No, the test is dropped: no valid data, Save As disabled,
        // results and chart emptied.
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 新建试验"));
        QVERIFY(!frm->ActSaveAs->isEnabled());
        QVERIFY(gTravelData.empty());
        QCOMPARE(frm->ResultTable()->Edit("EdtVoltage")->text(), QString());
        QCOMPARE(frm->ResultTable()->Edit("EdtDuanluType")->text(), QString());
        QCOMPARE(frm->ChartPanel()->gChanSeries[1]->Count(), std::size_t{0});
    }

    // A test not yet in a file is offered a save first (the operator keeps it here), then the upload
    // starts a new test from the saved settings.
    void recordUploadOffersToSaveThenStartsFromTheSavedSettings()
    {
        auto frm = NewWindow();
        // The settings are read back from storage and the speed file type kept, to show that the
        // upload starts from them and not from the run in memory.
        LoadSettings();
        const std::string savedType = gTestParam.strSpeedFile;
        RunTest(*frm, 5);
        // The run changed the type in memory, so the check at the end can tell the two apart.
        QVERIFY(gTestParam.strSpeedFile != savedType);
        QString captionWhenAsked;
        std::string typeWhenAsked;
        // The command hook records the caption and type at the moment the upload starts, after the
        // save and the reset.
        frm->InstallCommand(TMainCommand::UpTestRecord, [&] {
            captionWhenAsked = frm->windowTitle();
            typeWhenAsked = gTestParam.strSpeedFile;
        });
        const QString kept = folder->Path() + QStringLiteral("kept.ruv");
        chooser.answers << kept;
        recorder->QueueAnswer(TMsgResult::Yes);
        frm->ActUpTestRecord->trigger();
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"要保存当前的测试数据吗？"});
        QVERIFY(QFile::exists(kept));
        QCOMPARE(captionWhenAsked, QStringLiteral("TavmeterV1.2 - 新建试验"));
        QCOMPARE(typeWhenAsked, savedType);
        QCOMPARE(int(gDataValid), 0);
        QVERIFY(gTravelData.empty());

        recorder->Clear();
        // The first upload left no valid test, so no question is expected.
        frm->ActUpTestRecord->trigger();  // nothing in memory now: nothing to ask
        QVERIFY(recorder->Messages().empty());
    }

    // The operator wanted the test kept but no file was written (the file dialog cancelled): no
    // upload starts over it, the test stays as it was.
    void recordUploadOverATestNotSavedAfterAllDoesNotStart()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        // A copy of the travel curve, to show below that the data was not touched.
        const TByteBuffer travel = gTravelData;
        bool started = false;
        frm->InstallCommand(TMainCommand::UpTestRecord, [&] { started = true; });
        recorder->QueueAnswer(TMsgResult::Yes);
        frm->ActUpTestRecord->trigger();
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"要保存当前的测试数据吗？"});
        QVERIFY(!started);
        QCOMPARE(int(gDataValid), 1);
        // Yes was answered but no file was written, so the test is still unsaved and the upload
        // does not start.
        QCOMPARE(int(gDataSaved), 0);
        QCOMPARE(gTravelData, travel);
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
    }

    // Closed by a signal or the end of the session, nobody may be there to answer: a test in no file
    // goes to the test folder under a name no file had, without a question; its path goes to standard
    // error; the settings are saved as at every close. A file already there is never replaced. When
    // the test cannot be written, the file (or the folder that could not be made) and the reason go
    // to standard error, and no file is left under the name: a later run would take it for a test.
    // The file systems that make files without a name, that only rename without replacing, and that do
    // neither (the file is linked) keep the same promise.
    void unattendedCloseKeepsAnUnsavedTestWithoutAsking_data()
    {
        QTest::addColumn<QString>("folderState");
        QTest::addColumn<QList<TCallFault>>("faults");
        // Both faults together make the save fall back to linking the file.
        const QList<TCallFault> linked = {TCallFault::NoUnnamedFiles, TCallFault::NoRenameWithoutReplacing};
        QTest::newRow("no test folder yet") << "missing" << QList<TCallFault>();
        QTest::newRow("names of the coming minute taken") << "taken" << QList<TCallFault>();
        QTest::newRow("names taken, no unnamed files") << "taken" << QList<TCallFault>{TCallFault::NoUnnamedFiles};
        QTest::newRow("names taken, the file linked") << "taken" << linked;
        QTest::newRow("all but the last name of the coming minute taken") << "last" << QList<TCallFault>();
        QTest::newRow("test folder cannot be made") << "blocked" << QList<TCallFault>();
        QTest::newRow("the save itself fails") << "full" << QList<TCallFault>();
        QTest::newRow("every name of the coming minute taken") << "exhausted" << QList<TCallFault>();
        QTest::newRow("every name taken, the file linked") << "exhausted" << linked;
    }
    void unattendedCloseKeepsAnUnsavedTestWithoutAsking()
    {
        QFETCH(QString, folderState);
        QFETCH(QList<TCallFault>, faults);
        const QString tests = folder->Path() + QStringLiteral("测试记录");
        const auto stampNow = [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")); };
        const QString before = stampNow();
        QStringList taken;
        // Names taken in each second. 1 takes only the plain name, so "_2" is expected. 99 takes
        // the plain name and "_2" to "_99", leaving "_100". 100 takes them all.
        const std::map<QString, int> namesTaken = {{QStringLiteral("taken"), 1}, {QStringLiteral("last"), 99},
                                                   {QStringLiteral("exhausted"), 100}};
        if (namesTaken.count(folderState) != 0) {
            // Of each second the first names ("", "_2", "_3" ... "_100") as many as the state takes.
            QVERIFY(QDir().mkpath(tests));
            // The start is parsed back from the same stamp, so its seconds line up with the names
            // the program builds.
            const QDateTime start = QDateTime::fromString(before, QStringLiteral("yyyyMMddhhmmss"));
            const int perSecond = namesTaken.at(folderState);
            // Seconds 0 to 60 inclusive, 61 in all, cover the minute after the first stamp, so the
            // save cannot slip into a free later second. Exhausted makes 61 × 100 = 6100 files.
            for (int s = 0; s <= 60; ++s) {
                const QString stem = QStringLiteral("未保存数据_") + start.addSecs(s).toString(QStringLiteral("yyyyMMddhhmmss"));
                for (int n = 1; n <= perSecond; ++n) {
                    taken << (n == 1 ? stem : stem + QStringLiteral("_%1").arg(n)) + QStringLiteral(".ruv");
                    QFile file(tests + QLatin1Char('/') + taken.last());
                    QVERIFY(file.open(QIODevice::WriteOnly));
                    QCOMPARE(file.write("earlier"), qint64{7});
                }
            }
        } else if (folderState == QStringLiteral("blocked")) {
            // A regular file named 测试记录 stands where the test folder should be, so the folder
            // cannot be made.
            QFile file(tests);  // a file where the folder would be
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        auto frm = NewWindow();
        frm->show();
        RunTest(*frm, 7);
        // A date typed after the run must still reach the kept file. It is checked after the
        // reload below.
        frm->ResultTable()->Edit("EdtTestDate")->setText(QStringLiteral("2026-03-04"));  // typed after the run
        // The curves are copied before the close, to compare with what is loaded back from the
        // kept file.
        std::vector<TByteBuffer> curves = {gVoltData, gCurrData, gTravelData};
        for (int k = 1; k <= kBreakCount; ++k) curves.push_back(gChanData[k]);
        QString told;
        {
            // Past the size a process may write (this holds for root too), the save fails once its
            // file is being written.
            std::optional<TFileSizeLimit> limit;
            if (folderState == QStringLiteral("full")) limit.emplace(1000);
            std::vector<std::unique_ptr<TSystemCallFault>> fileSystem;
            // Each fault stays in force until the closing brace below, so only CloseUnattended
            // runs under it.
            for (TCallFault fault : faults) fileSystem.push_back(std::make_unique<TSystemCallFault>(fault));
            TStandardErrorCapture standardError;
            QVERIFY(standardError.Capturing());
            frm->CloseUnattended();
            // Read inside the block, because the temporary file behind the capture is removed when
            // the capture is destroyed.
            told = standardError.Text();
        }
        const QString after = stampNow();
        QVERIFY(!frm->isVisible());
        QVERIFY(recorder->Messages().empty());
        // Read before the window and shared state are reset, which would lose the flag.
        const bool kept = gDataSaved == 1;
        frm.reset();  // as the program ends
        ResetSharedState();
        LoadSettings();
        // The settings were saved at the unattended close, whether or not the test was kept.
        QCOMPARE(int(gTestParam.iM3TestTime), 7);

        // The suffix the kept name must carry in each state. States missing from this map must
        // fail to keep the test.
        const std::map<QString, QString> suffixes = {
            {QStringLiteral("missing"), QString()}, {QStringLiteral("taken"), QStringLiteral("_2")},
            {QStringLiteral("last"), QStringLiteral("_100")}};
        if (suffixes.count(folderState) == 0) {
            QVERIFY(!kept);
            // For the blocked folder the message names the folder. Otherwise it names the first
            // candidate, the plain name for the first stamp.
            const QString file = folderState == QStringLiteral("blocked")
                                     ? tests
                                     : QStringLiteral("%1/未保存数据_%2.ruv").arg(tests, before);
            const std::map<QString, QString> reasons = {{QStringLiteral("blocked"), QStringLiteral("路径中有一项不是文件夹")},
                                                        {QStringLiteral("full"), QStringLiteral("文件太大")},
                                                        {QStringLiteral("exhausted"), QStringLiteral("同名的文件都已存在")}};
            const QString reason = reasons.at(folderState);
            // These messages go to standard error and use \n, where the message boxes use \r.
            const QString expected = QStringLiteral("未保存的测试数据无法存入！\n\n文件：%1\n原因：%2\n").arg(file, reason);
            // The stamp may have turned over a second between the two readings.
            QVERIFY2(told == expected || told == QString(expected).replace(before, after), qPrintable(told));
            if (folderState == QStringLiteral("blocked")) {
                QVERIFY(QFileInfo(tests).isFile());
                return;
            }
            // Every earlier name must still be there and nothing else, so no partly written file
            // or temporary is left.
            QStringList left = QDir(tests).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& name : taken) QVERIFY(left.removeOne(name));
            QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
            // Checking the content of the first three names is enough to show the earlier files
            // were not overwritten.
            for (const QString& name : taken.mid(0, 3)) {
                QFile earlier(tests + QLatin1Char('/') + name);
                QVERIFY(earlier.open(QIODevice::ReadOnly));
                QCOMPARE(earlier.readAll(), QByteArray("earlier"));
            }
            return;
        }
        QVERIFY(kept);
        QStringList made = QDir(tests).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : taken) made.removeOne(name);
        QVERIFY2(made.size() == 1, qPrintable(made.join(QLatin1Char(' '))));  // no temporary left
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^未保存数据_(\\d{14})(_\\d+)?\\.ruv$")).match(made[0]);
        QVERIFY2(match.hasMatch(), qPrintable(made[0]));
        // The stamps are fixed-width digits from year to second, so string order is time order and
        // the stamp must fall between the two readings.
        QVERIFY2(match.captured(1) >= before && match.captured(1) <= after, qPrintable(made[0]));
        QCOMPARE(match.captured(2), suffixes.at(folderState));
        const QString path = tests + QLatin1Char('/') + made[0];
        QCOMPARE(told, QStringLiteral("未保存的测试数据已存入：%1\n").arg(path));
        for (const QString& name : taken) {
            QFile file(tests + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("earlier"));
        }

        QVERIFY(LoadTestFile(path.toStdString()));
        QCOMPARE(int(gTestParam.iM3TestTime), 7);
        QCOMPARE(gTestParam.strTestDate, std::string("2026-03-04"));
        // The type is stored GBK encoded, so the expected value goes through the same conversion.
        QCOMPARE(gTestParam.strSpeedFile, Utf8ToGbk("ZN63A-12"));
        std::vector<TByteBuffer> loaded = {gVoltData, gCurrData, gTravelData};
        for (int k = 1; k <= kBreakCount; ++k) loaded.push_back(gChanData[k]);
        QVERIFY(loaded == curves);
    }

    // A test set aside gets the permissions a save gives a new file: what the umask the program started
    // with leaves of rw-rw-rw-. The suite runs this once more under the mask 027.
    void setAsideFileTakesTheModeOfANormalSave()
    {
        // umask can only be read by setting it, so the mask is set to 0 and at once restored to
        // the value returned.
        const mode_t mask = umask(0);
        umask(mask);
        // Each expected mode is 0666 with the mask's bits cleared; for example 027 leaves 0640.
        const std::map<mode_t, mode_t> modes = {{022, 0644}, {027, 0640}, {002, 0664}, {077, 0600}};
        QVERIFY2(modes.count(mask) != 0, qPrintable(QString::number(mask, 8)));
        const QString tests = folder->Path() + QStringLiteral("测试记录");
        auto frm = NewWindow();
        RunTest(*frm, 5);
        const QString saved = tests + QStringLiteral("/saved.ruv");
        chooser.answers << saved;
        frm->ActSaveAs->trigger();
        QCOMPARE(int(gDataSaved), 1);
        // A second run makes an unsaved test again, so the unattended close has something to set
        // aside.
        RunTest(*frm, 5);
        {
            TStandardErrorCapture standardError;
            frm->CloseUnattended();
        }
        // Setting the test aside marks it saved.
        QCOMPARE(int(gDataSaved), 1);
        const QStringList setAside = QDir(tests).entryList({QStringLiteral("未保存数据_*.ruv")});
        QCOMPARE(setAside.size(), 1);
        for (const QString& name : {QStringLiteral("saved.ruv"), setAside[0]}) {
            struct stat st {};
            QVERIFY(stat(QFile::encodeName(tests + QLatin1Char('/') + name).constData(), &st) == 0);
            // Masking with 07777 drops the file-type bits. Comparing octal strings makes a failure
            // print readable modes.
            QCOMPARE(QString::number(st.st_mode & 07777, 8), QString::number(modes.at(mask), 8));
        }
    }

    // The operator closed the window and a signal came while the question, or the save dialog after
    // Yes, was still open (main() rejects it): the window closes all the same and the test is kept.
    void signalDuringTheCloseQuestionStillClosesAndKeepsTheTest_data()
    {
        QTest::addColumn<bool>("duringTheSaveDialog");
        QTest::newRow("during the question") << false;
        QTest::newRow("during the save dialog") << true;
    }
    void signalDuringTheCloseQuestionStillClosesAndKeepsTheTest()
    {
        QFETCH(bool, duringTheSaveDialog);
        auto frm = NewWindow();
        frm->show();
        RunTest(*frm, 5);
        // A raw pointer for the closures below, since the window itself is owned by the
        // unique_ptr.
        TFrmMain* window = frm.get();
        TScopedMessageHandler keepRecorder;  // the handler below must not outlive the window
        if (duringTheSaveDialog) {
            recorder->QueueAnswer(TMsgResult::Yes);
            // The save dialog's answer calls CloseUnattended while the dialog is still open, then
            // returns empty as a rejected dialog does.
            frm->SetFileChooser([window](const TFileDialogRequest&) {
                window->CloseUnattended();
                return QString();  // the dialog rejected
            });
        } else {
            // The question's handler calls CloseUnattended while the box is up, then answers No as
            // a rejected box does.
            SetMessageHandler([window](const TMessage&) {
                window->CloseUnattended();
                return TMsgResult::No;  // the box rejected
            });
        }
        // close still succeeds, and the check below shows the test was set aside by the unattended
        // close, not by the dialogs.
        QVERIFY(frm->close());
        QVERIFY(!frm->isVisible());
        const QStringList kept = QDir(folder->Path() + QStringLiteral("测试记录")).entryList({QStringLiteral("未保存数据_*.ruv")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(int(gDataSaved), 1);
    }

    void closingWithNothingUnsavedAsksNothing()
    {
        auto frm = NewWindow();
        frm->show();
        // With no valid test the window closes at once and shows no message.
        QVERIFY(frm->close());
        QVERIFY(recorder->Messages().empty());
    }
};

// Generates main(), which runs every private slot in order. The .moc include below supplies the
// meta-object for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestFilesTest)
#include "TestFilesTest.moc"
