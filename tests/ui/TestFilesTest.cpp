// Start-up and shut-down state, and the test files as the operator handles them: save, save as,
// open, the recent-files menu, the question before unsaved data goes.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

#include "QtChecks.h"
#include "UiFixture.h"
#include "core/Password.h"
#include "core/Settings.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"

namespace {

// Answers every file dialog with the next queued name (empty: cancelled) and keeps what was asked.
struct TChooserScript {
    QStringList answers;
    QList<TFileDialogSpec> asked;
    TFileChooser Chooser()
    {
        return [this](const TFileDialogSpec& spec) {
            asked << spec;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }
};

std::vector<std::string> Texts(const TMessageRecorder& recorder)
{
    std::vector<std::string> texts;
    for (const TMessage& message : recorder.Messages()) texts.push_back(message.text);
    return texts;
}

[[nodiscard]] bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    VERIFY_OR_FALSE(file.open(QIODevice::WriteOnly));
    COMPARE_OR_FALSE(file.write(bytes), bytes.size());
    return true;
}

}  // namespace

class TestFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TUiTestFolder> folder;
    std::unique_ptr<TMessageRecorder> recorder;
    TChooserScript chooser;

    // A test in memory as a finished test run leaves it: valid, unsaved, the window told.
    static void RunTest(TFrmMain& frm, int testTimeTenths)
    {
        MakeCloseTest(testTimeTenths);
        frm.ArrangeResultColumns();
        frm.ShowTestInfo();
        frm.UpdateCaption();
        frm.UpdateFileActions();
    }

    std::unique_ptr<TFrmMain> NewWindow()
    {
        auto frm = std::make_unique<TFrmMain>();
        frm->SetFileChooser(chooser.Chooser());
        recorder->Clear();  // the port failure at start
        return frm;
    }

private slots:
    void init()
    {
        folder = std::make_unique<TUiTestFolder>();
        recorder = std::make_unique<TMessageRecorder>();
        chooser = {};
    }
    void cleanup()
    {
        recorder.reset();
        folder.reset();
    }

    void passwordDefaultsAndIsWrittenBackScrambled()
    {
        NewWindow().reset();  // no value stored yet: the default, written at the end
        std::string stored;
        QVERIFY(RegistryReadString(kPasswordKey, kPasswordValue, stored));
        std::string expected = kDefaultPassword;
        EncodePassword(expected, static_cast<int>(expected.size()));
        QCOMPARE(stored, expected);

        std::string scrambled = "4711";
        EncodePassword(scrambled, 4);
        QVERIFY(RegistryWriteString(kPasswordKey, kPasswordValue, scrambled));
        auto frm = NewWindow();
        QCOMPARE(gPassword, std::string("4711"));
    }

    void settingsAreSavedWhenTheWindowGoes()
    {
        auto frm = NewWindow();
        gTestParam.iM3TestTime = 37;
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
        frm->ResultTable()->Edit("EdtTestDate")->setText(QStringLiteral("  2026-12-12 "));
        const QString path = folder->Path() + QStringLiteral("测试记录/西郊 #1.ruv");
        chooser.answers << path;
        frm->ActSave->trigger();
        QCOMPARE(chooser.asked.size(), 1);
        QCOMPARE(chooser.asked[0].title, QStringLiteral("保存当前测试数据"));
        QCOMPARE(chooser.asked[0].folder, folder->Path() + QStringLiteral("测试记录"));
        QCOMPARE(chooser.asked[0].filter, QStringLiteral("测试数据文件(*.ruv)"));
        QCOMPARE(chooser.asked[0].defaultSuffix, QStringLiteral("ruv"));
        QVERIFY(chooser.asked[0].save);
        QVERIFY(QFile::exists(path));
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 西郊 #1.ruv"));
        QVERIFY(!frm->ActSave->isEnabled());
        QVERIFY(frm->ActSaveAs->isEnabled());
        QVERIFY(gRecentFiles.empty());  // a save adds nothing to the recent files

        // Another window, as after a restart, opens it again.
        frm.reset();
        ResetSharedState();
        frm = NewWindow();
        chooser.answers << path;
        frm->ActOpen->trigger();
        QCOMPARE(chooser.asked.last().title, QStringLiteral("打开试验数据"));
        QVERIFY(!chooser.asked.last().save);
        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(int(gDataSaved), 1);
        QCOMPARE(int(gTestParam.iM3TestTime), 10);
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
        chooser.answers << folder->Path() + QStringLiteral("no such folder/x.ruv");
        frm->ActSaveAs->trigger();
        QCOMPARE(chooser.asked.size(), 1);
        QCOMPARE(chooser.asked[0].title, QStringLiteral("另存为当前测试数据"));
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"另存为数据文件失败！"});
        QCOMPARE(recorder->Messages().at(0).caption, std::string("TavmeterV1.2"));
        QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Information);
        QCOMPARE(int(gDataSaved), 0);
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
        QTest::newRow("remark 255") << "MemoRemark" << QString(255, QLatin1Char('r')) << "";
        QTest::newRow("remark 256") << "MemoRemark" << QString(256, QLatin1Char('r'))
                                    << "“备注”字符数应在255个字符以内\r\r请重新输入！";
        QTest::newRow("remark lines count their CR LF") << "MemoRemark" << QString(127, 'a') + "\n" + QString(127, 'b')
                                                        << "“备注”字符数应在255个字符以内\r\r请重新输入！";
    }
    void headerTextsOverTheirByteLimit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto frm = NewWindow();
        gTestParam.strDuanluAddr = "old site";
        gTestParam.strTestDate = "old date";
        gTestParam.strRemark = "old remark";
        if (edit == QStringLiteral("MemoRemark"))
            frm->ResultTable()->Remark()->setPlainText(text);
        else
            frm->ResultTable()->Edit(edit.toStdString())->setText(text);
        frm->ResultTable()->Edit("EdtDuanluNum")->setText(QStringLiteral("SN-1"));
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
            QCOMPARE(gTestParam.strTestDate, std::string());
            QCOMPARE(gTestParam.strDuanluNum, std::string("SN-1"));
        } else if (edit == QStringLiteral("EdtDuanluAddr")) {
            QCOMPARE(gTestParam.strTestDate, std::string("old date"));
            QCOMPARE(gTestParam.strDuanluAddr, std::string("old site"));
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
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        QVERIFY(QFile::exists(path));
        QCOMPARE(int(gDataSaved), 1);
    }

    void failedOpenLeavesNoTest()
    {
        auto frm = NewWindow();
        const QString good = folder->Path() + QStringLiteral("good.ruv");
        RunTest(*frm, 5);
        chooser.answers << good;
        frm->ActSave->trigger();
        QCOMPARE(int(gDataSaved), 1);
        frm->OpenHistroyFileClick(good);
        QVERIFY(frm->ChartPanel()->SeriesDistance->Count() > 0);
        QVERIFY(!frm->ResultTable()->Edit("EdtVoltage")->text().isEmpty());
        const QString bad = folder->Path() + QStringLiteral("bad.ruv");
        QVERIFY(WriteFile(bad, QByteArray(300, '\x7f')));
        chooser.answers << bad;
        frm->ActOpen->trigger();
        QVERIFY(!Texts(*recorder).empty());
        QCOMPARE(Texts(*recorder).back(), std::string("打开数据文件失败！"));
        QCOMPARE(int(gDataValid), 0);
        QVERIFY(gVoltData.empty());
        QCOMPARE(frm->ChartPanel()->SeriesDistance->Count(), std::size_t{0});
        QCOMPARE(frm->ResultTable()->Edit("EdtVoltage")->text(), QString());
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 新建试验"));
        QVERIFY(!frm->ActSaveAs->isEnabled());
        QVERIFY(!frm->ActSave->isEnabled());
        QCOMPARE(gRecentFiles.size(), std::size_t{0});
    }

    void cancelledOpenStillRefreshesCaptionAndActions()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        gDataSaved = 1;
        gTestFileName = "kept.ruv";
        frm->ActOpen->trigger();  // cancelled: no answer queued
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
        QCOMPARE(recorder->Messages()[0].buttons, TMsgButtons::YesNo);
        QCOMPARE(recorder->Messages()[0].icon, TMsgIcon::Information);
        QCOMPARE(recorder->Messages()[0].caption, std::string("TavmeterV1.2"));
    }

    void recentFilesMenuOpensItsEntriesWithoutReordering()
    {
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
        ResetSharedState();
        auto frm = NewWindow();
        QVERIFY(frm->OldFiles1->menuAction()->isVisible());
        const QList<QAction*> entries = frm->OldFiles1->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1]->text(), QString(first).replace("&", "&&"));  // shown as written, no hot key
        entries[1]->trigger();
        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(frm->ResultTable()->Edit("EdtTestUser")->text(), QStringLiteral("李工"));
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 记录&1.ruv"));
        QCOMPARE(gRecentFiles, (std::vector<std::string>{second.toStdString(), first.toStdString()}));
        QVERIFY(recorder->Messages().empty());
    }

    void recentFilesMenuHiddenWithoutEntries()
    {
        auto frm = NewWindow();
        QVERIFY(!frm->OldFiles1->menuAction()->isVisible());
        frm.reset();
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
        if (!chosen.isEmpty()) chooser.answers << path;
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
        LoadSettings();
        const std::string savedType = gTestParam.strSpeedFile;
        RunTest(*frm, 5);
        QVERIFY(gTestParam.strSpeedFile != savedType);
        QString captionWhenAsked;
        std::string typeWhenAsked;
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
        frm->ActUpTestRecord->trigger();  // nothing in memory now: nothing to ask
        QVERIFY(recorder->Messages().empty());
    }

    // The operator wanted the test kept but no file was written (the file dialog cancelled): no
    // upload starts over it, the test stays as it was.
    void recordUploadOverATestNotSavedAfterAllDoesNotStart()
    {
        auto frm = NewWindow();
        RunTest(*frm, 5);
        const TByteBuffer travel = gTravelData;
        bool started = false;
        frm->InstallCommand(TMainCommand::UpTestRecord, [&] { started = true; });
        recorder->QueueAnswer(TMsgResult::Yes);
        frm->ActUpTestRecord->trigger();
        QCOMPARE(Texts(*recorder), std::vector<std::string>{"要保存当前的测试数据吗？"});
        QVERIFY(!started);
        QCOMPARE(int(gDataValid), 1);
        QCOMPARE(int(gDataSaved), 0);
        QCOMPARE(gTravelData, travel);
        QCOMPARE(frm->windowTitle(), QStringLiteral("TavmeterV1.2 - 未保存数据"));
    }

    void closingWithNothingUnsavedAsksNothing()
    {
        auto frm = NewWindow();
        frm->show();
        QVERIFY(frm->close());
        QVERIFY(recorder->Messages().empty());
    }
};

QTEST_MAIN(TestFilesTest)
#include "TestFilesTest.moc"
