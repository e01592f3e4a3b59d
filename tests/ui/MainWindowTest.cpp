// The main window as the operator meets it: actions, menus, pages, status panel and data state.
#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "UiFixture.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "platform/SoftKeyboard.h"
#include "ui/UMessageBox.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"
#include "ui/UStatusPanel.h"

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TUiTestFolder> folder;
    std::unique_ptr<TMessageRecorder> recorder;

private slots:
    void init()
    {
        folder = std::make_unique<TUiTestFolder>();
        recorder = std::make_unique<TMessageRecorder>();
    }
    void cleanup()
    {
        recorder.reset();
        folder.reset();
    }

    void everyActionHasItsCaptionAndHint_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        const char* const rows[][3] = {
            {"ActNew", "新建", "新测试"},
            {"ActOpen", "打开...", "打开测试数据文件"},
            {"ActSave", "保存...", "保存测试数据文件"},
            {"ActSaveAs", "另存...", "保存测试数据至另一文件"},
            {"ActPageSet", "页面设置...", "打印页面设置"},
            {"ActPrintView", "打印预览...", "预览测试报告"},
            {"ActPrint", "打印", "打印测试报告"},
            {"ActExportWord", "Word格式...", "导出为Word形式"},
            {"ActExportExcel", "Excel格式...", "导出为Excel形式"},
            {"ActExportTxt", "文本格式...", "导出为文本形式"},
            {"ActUpTestRecord", "上传测试记录...", ""},
            {"ActUpSwitchType", "上传开关型号...", ""},
            {"ActDownSwitchType", "下传开关型号...", ""},
            {"ActDeleteSwitchType", "删除开关型号...", ""},
            {"ActExit", "系统退出", ""},
            {"ActUserInfo", "用户信息", ""},
            {"ActTestMode", "测量模式", ""},
            {"ActVoltageMode", "测速选型", ""},
            {"ActCloseOpen", "合分操作", ""},
            {"ActSourceCtrl", "电源操控", ""},
            {"ActTrigCtrl", "同步触发", ""},
            {"ActVoltage", "动作电压", ""},
            {"ActParamDisplay", "参数显示", ""},
            {"ActTest", "测试...", "测试"},
            {"ActPara", "波形图", "显示波形图"},
            {"ActDataTable", "数据表", "显示数据表"},
            {"ActCoordinate", "栅格线", "曲线图栅格线"},
            {"ActKeyBoard", "软键盘...", "打开软键盘"},
            {"ActLed", "液晶屏设置(&S)...", "液晶屏设置"},
            {"ActVoltageCheck", "电压校准(&V)...", "电压校准"},
            {"ActComm", "通讯设置(&C)...", "通讯设置"},
            {"ActPrintAdjust", "偏移量(&A)...", "打印机偏移量设置。"},
            {"ActPassword", "密码保护(&P)...", "密码保护"},
            {"ActHelp", "帮助", "显示帮助"},
            {"ActAbout", "关于...", ""},
            {"ActCalculate", "计算器...", "打开计算器"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
    }
    void everyActionHasItsCaptionAndHint()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        TFrmMain frm;
        auto* action = frm.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->statusTip(), hint);
    }

    void menusCarryTheirChineseTitles()
    {
        TFrmMain frm;
        QStringList titles;
        for (QAction* menu : frm.menuBar()->actions()) titles << menu->text();
        QCOMPARE(titles, (QStringList{"文件(&F)", "设置(&S)", "测试(&T)", "查看(&Q)", "系统(&S)", "帮助(&H)"}));
    }

    void commandsOfOtherWindowsStayOffUntilInstalled()
    {
        TFrmMain frm;
        for (QAction* action : {frm.ActExportWord, frm.ActUpSwitchType, frm.ActPassword, frm.ActUserInfo,
                                frm.ActLed, frm.ActTest})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        int runs = 0;
        frm.InstallCommand(TMainCommand::ExportWord, [&] { ++runs; });
        QVERIFY(frm.ActExportWord->isEnabled());
        frm.ActExportWord->trigger();
        QCOMPARE(runs, 1);

        // A guarded command needs the login check too, and runs only when it passes.
        frm.InstallCommand(TMainCommand::Led, [&] { runs += 10; });
        QVERIFY(!frm.ActLed->isEnabled());
        bool loginPasses = false;
        frm.InstallLoginCheck([&] { return loginPasses; });
        QVERIFY(frm.ActLed->isEnabled());
        frm.ActLed->trigger();
        QCOMPARE(runs, 1);
        loginPasses = true;
        frm.ActLed->trigger();
        QCOMPARE(runs, 11);
    }

    void printCommandsFollowTheDataState()
    {
        TFrmMain frm;
        frm.InstallCommand(TMainCommand::PrintView, [] {});
        QVERIFY(!frm.ActPrintView->isEnabled());
        gDataValid = 1;
        frm.UpdateFileActions();
        QVERIFY(frm.ActPrintView->isEnabled());
        QVERIFY(!frm.ActPrint->isEnabled());  // not installed
    }

    void setUpPageRearrangesColumnsAfterTheDialog()
    {
        TFrmMain frm;
        int shownPage = -1;
        frm.InstallSetUpDialog([&](int page) {
            shownPage = page;
            gTestParam.iTouchType = 1;
            gTestParam.iOperateMode = 1;
        });
        QVERIFY(frm.ActTrigCtrl->isEnabled());
        frm.ActTrigCtrl->trigger();
        QCOMPARE(shownPage, 5);
        QVERIFY(frm.ResultTable()->gChanEdtTs[1].edit->isHidden());
        QCOMPARE(frm.ResultTable()->Label("lbltx")->text(), QStringLiteral("切出"));
    }

    void statusPanelIsRedUntilLinked()
    {
        TFrmMain frm;
        TStatusPanel* panel = frm.StatusPanel();
        QCOMPARE(panel->Text(), QString::fromUtf8(kNotLinkedText));
        QCOMPARE(panel->TextColour(), QColor(0xFF, 0, 0));
        panel->SetText(QString::fromUtf8(kLinkedText));
        QCOMPARE(panel->TextColour(), QColor(0, 0x80, 0));
    }

    void notebookFollowsTheViewActions()
    {
        TFrmMain frm;
        QCOMPARE(frm.NanBook()->currentWidget()->objectName(), QStringLiteral("pPara"));
        QVERIFY(frm.ActPara->isChecked());
        frm.ActDataTable->trigger();
        QCOMPARE(frm.NanBook()->currentWidget()->objectName(), QStringLiteral("pDataTable"));
        QVERIFY(frm.ActDataTable->isChecked());
        QVERIFY(!frm.ActPara->isChecked());
        frm.ActPara->trigger();
        frm.ActPara->trigger();  // pressing the down button again keeps it down
        QVERIFY(frm.ActPara->isChecked());
        QCOMPARE(frm.NanBook()->currentWidget()->objectName(), QStringLiteral("pPara"));
    }

    void gridActionTogglesBothAxesAndItsButton()
    {
        TFrmMain frm;
        const bool before = frm.ChartPanel()->GridVisible();
        QCOMPARE(frm.ActCoordinate->isChecked(), before);
        frm.ActCoordinate->trigger();
        QCOMPARE(frm.ChartPanel()->MyChart->BottomAxis().GridVisible(), !before);
        QCOMPARE(frm.ChartPanel()->MyChart->LeftAxis().GridVisible(), !before);
        QCOMPARE(frm.ActCoordinate->isChecked(), !before);
        frm.ActCoordinate->trigger();
        QCOMPARE(frm.ChartPanel()->MyChart->LeftAxis().GridVisible(), before);
        QCOMPARE(frm.ActCoordinate->isChecked(), before);
    }

    void curveButtonsFollowTheBreaksShown()
    {
        TFrmMain frm;
        for (int k = 1; k <= kBreakCount; ++k) gTestParam.TimeDisplay(k) = 1;
        gTestParam.TimeDisplay(4) = 2;  // only 1 means shown
        gTestParam.TimeDisplay(9) = 0;
        frm.ArrangeResultColumns();
        for (int k = 1; k <= kBreakCount; ++k)
            QCOMPARE(frm.ChartPanel()->gChanSB[k]->isEnabled(), k != 4 && k != 9);
    }

    void keyboardButtonTogglesTheSoftKeyboardForEveryEdit()
    {
        TFrmMain frm;
        frm.show();
        std::vector<std::pair<bool, void*>> calls;
        SetSoftKeyboardHook([&](bool show, void* wnd) { calls.emplace_back(show, wnd); });
        frm.ActKeyBoard->trigger();
        QCOMPARE(int(gSoftKeyboard), 1);
        QVERIFY(frm.ActKeyBoard->isChecked());
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0], (std::pair<bool, void*>{true, &frm}));
        frm.ActDataTable->trigger();
        QLineEdit* edit = frm.ResultTable()->Edit("EdtDuanluCoop");
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(calls.size(), std::size_t{2});
        QCOMPARE(calls[1], (std::pair<bool, void*>{true, edit}));
        frm.ActKeyBoard->trigger();
        QTest::mouseClick(frm.ResultTable()->Remark()->viewport(), Qt::LeftButton);
        QCOMPARE(calls.size(), std::size_t{4});
        QCOMPARE(calls[3].first, false);
        QVERIFY(!frm.ActKeyBoard->isChecked());
        SetSoftKeyboardHook({});
    }

    void messageBoxesShowTheTextsWithTheirCaptionIconAndButtons()
    {
        recorder.reset();  // the real boxes this time
        InstallMessageBoxHandler();
        QString shownText, shownTitle;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownTitle = box->windowTitle();
            shownIcon = box->icon();
            box->button(QMessageBox::No)->click();
        });
        const TMsgResult answer = ShowMessage("要保存当前的测试数据吗？\r\r第二行", kMsgCaption, TMsgIcon::Information,
                                              TMsgButtons::YesNo);
        SetMessageHandler({});
        QCOMPARE(answer, TMsgResult::No);
        QCOMPARE(shownText, QStringLiteral("要保存当前的测试数据吗？\n\n第二行"));
        QCOMPARE(shownTitle, QStringLiteral("TavmeterV1.2"));
        QCOMPARE(shownIcon, QMessageBox::Information);
    }

    void cannotBeMadeSmallerThan800By600()
    {
        TFrmMain frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(gFormShown, std::uint8_t{1});
        frm.resize(500, 400);
        QCOMPARE(frm.width(), 800);
        QCOMPARE(frm.height(), 600);
        frm.resize(1400, 900);
        QCoreApplication::processEvents();
        QCOMPARE(frm.ResultTable()->PanL()->width(),
                 RoundHalfEven(std::max(0.0f, (frm.NanBook()->width() - 800.0f) / 2.0f)));
        QCOMPARE(frm.maximumSize(), QGuiApplication::primaryScreen()->size());
    }

    void captionAndFileActionsFollowTheDataState_data()
    {
        QTest::addColumn<int>("valid");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("no test") << 0 << 0 << "TavmeterV1.2 - 新建试验" << false << false;
        QTest::newRow("unsaved") << 1 << 0 << "TavmeterV1.2 - 未保存数据" << true << true;
        QTest::newRow("in a file") << 1 << 1 << "TavmeterV1.2 - 新建试验" << false << true;
    }
    void captionAndFileActionsFollowTheDataState()
    {
        QFETCH(int, valid);
        QFETCH(int, saved);
        QFETCH(QString, caption);
        QFETCH(bool, save);
        QFETCH(bool, saveAs);
        TFrmMain frm;
        gTestFileName = kNewTestFileName;
        gDataValid = static_cast<std::uint8_t>(valid);
        gDataSaved = static_cast<std::uint8_t>(saved);
        frm.UpdateCaption();
        frm.UpdateFileActions();
        QCOMPARE(frm.windowTitle(), caption);
        QCOMPARE(frm.ActSave->isEnabled(), save);
        QCOMPARE(frm.ActSaveAs->isEnabled(), saveAs);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
