// The main window as the operator meets it: actions, menus, pages, status panel and data state.
#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTranslator>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include "QtChecks.h"
#include "StandardErrorCapture.h"
#include "UiFixture.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "platform/SoftKeyboard.h"
#include "platform/shell/ShellOpen.h"
#include "ui/UMessageBox.h"
#include "ui/UChartPanel.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"
#include "ui/UStatusPanel.h"
#include "ui/UWindowPlacement.h"
#include "ui/UQtTexts.h"

namespace {

// The first row of Button's label, from the top: the button drawn with one label text in a dark and
// in a light text colour; the rows that differ are the label's. -1 when there is no label.
int LabelTop(QToolButton& button)
{
    const QString text = button.text();
    const QPalette palette = button.palette();
    // The label is redrawn with the same text on every button, so its top depends only on the
    // button's layout, not on how tall each caption's letters are.
    button.setText(QStringLiteral("测"));  // the same characters on every button
    QImage drawn[2];
    const QColor colours[2] = {Qt::black, Qt::white};
    for (int i = 0; i < 2; ++i) {
        QPalette coloured = palette;
        coloured.setColor(QPalette::ButtonText, colours[i]);
        coloured.setColor(QPalette::WindowText, colours[i]);
        button.setPalette(coloured);
        // Only the text colour changes between the two grabs, so the picture's pixels match and
        // only the label's pixels differ.
        drawn[i] = button.grab().toImage();
    }
    button.setPalette(palette);
    // Palette and text are put back, so measuring leaves the button as it was.
    button.setText(text);
    // Rows are scanned top-down, and the first row with any differing pixel is the label's top, in
    // the grabbed image's coordinates.
    for (int y = 0; y < drawn[0].height(); ++y)
        for (int x = 0; x < drawn[0].width(); ++x)
            if (drawn[0].pixel(x, y) != drawn[1].pixel(x, y)) return y;
    return -1;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TUiTestFolder> folder;
    std::unique_ptr<TMessageRecorder> recorder;

private slots:
    void init()
    {
        folder = std::make_unique<TUiTestFolder>();
        // The recorder is made after the folder and destroyed before it. Destroying the recorder
        // puts back the message handler that was there before it (see the comment in
        // unattendedMessagesGoToStandardErrorWithTheSafeAnswer).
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
        // Each row holds an action's object name, its text and its status tip. An empty third
        // field means the action must have no status tip.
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
        // A missing action fails here, before action is dereferenced.
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->statusTip(), hint);
    }

    void menusCarryTheirChineseTitles()
    {
        TFrmMain frm;
        QStringList titles;
        for (QAction* menu : frm.menuBar()->actions()) titles << menu->text();
        // The titles are compared as one list, so the menus' order is checked too.
        QCOMPARE(titles, (QStringList{"文件(&F)", "设置(&S)", "测试(&T)", "查看(&Q)", "系统(&S)", "帮助(&H)"}));
    }

    // Every button of the tool bar draws its picture at the bar's icon size, so all are as tall and
    // their labels stand on one line.
    void toolBarButtonsShareIconSizeAndLabelLine()
    {
        TFrmMain frm;
        frm.show();
        const auto* bar = frm.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        QVERIFY(bar);
        QList<QToolButton*> buttons;
        // Only actions drawn as QToolButton are kept, so separators, which get another widget, are
        // skipped.
        for (QAction* action : bar->actions())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) buttons << button;
        QCOMPARE(buttons.size(), 12);
        const QSize iconSize = bar->iconSize();
        const int labelTop = LabelTop(*buttons[0]);
        // Above zero means the first button has a label, and the label starts below the button's
        // top row. Every other button is measured against this row.
        QVERIFY(labelTop > 0);
        for (QToolButton* button : buttons) {
            const QString name = button->defaultAction()->objectName();
            QCOMPARE(button->iconSize(), iconSize);
            // actualSize never exceeds the size asked for. Equality means the icon fills the whole
            // icon size rather than being drawn smaller.
            QVERIFY2(button->icon().actualSize(iconSize) == iconSize, qPrintable(name));
            QVERIFY2(button->height() == buttons[0]->height(), qPrintable(name));
            QVERIFY2(LabelTop(*button) == labelTop, qPrintable(name));
        }
    }

    void commandsOfOtherWindowsStayOffUntilInstalled()
    {
        TFrmMain frm;
        // These commands belong to other windows and stay disabled until one installs a handler.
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
        // For a guarded command, a handler alone does not enable it; it also needs the login
        // check.
        QVERIFY(!frm.ActLed->isEnabled());
        bool loginPasses = false;
        frm.InstallLoginCheck([&] { return loginPasses; });
        QVERIFY(frm.ActLed->isEnabled());
        // The check fails, so trigger calls the check but not the handler.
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
        // An installed print command still waits for valid data.
        QVERIFY(!frm.ActPrintView->isEnabled());
        gDataValid = 1;
        // The window does not react to gDataValid by itself; UpdateFileActions rereads it.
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
        // ActTrigCtrl opens page 5. After the handler returns, the result columns are laid out
        // again from the changed parameters.
        QCOMPARE(shownPage, 5);
        QVERIFY(frm.ResultTable()->gChanEdtTs[1].edit->isHidden());
        QCOMPARE(frm.ResultTable()->Label("lbltx")->text(), QStringLiteral("切出"));
    }

    void statusPanelIsRedUntilLinked()
    {
        TFrmMain frm;
        TStatusPanel* panel = frm.StatusPanel();
        QCOMPARE(panel->Text(), QString::fromUtf8(kNotLinkedText));
        // The panel's colour follows its text: red for the not-linked text, green once the linked
        // text is set.
        QCOMPARE(panel->TextColour(), QColor(0xFF, 0, 0));
        panel->SetText(QString::fromUtf8(kLinkedText));
        QCOMPARE(panel->TextColour(), QColor(0, 0x80, 0));
    }

    // The hint of a tool button under the pointer goes beside the link state, which stays in sight.
    void hintsLeaveTheLinkStateInSight()
    {
        TFrmMain frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        TStatusPanel* panel = frm.StatusPanel();
        QVERIFY(panel->isVisible());
        auto* button = frm.findChild<QToolBar*>(QStringLiteral("ToolBar1"))->widgetForAction(frm.ActNew);
        QVERIFY(button);
        QStatusTipEvent tip(frm.ActNew->statusTip());  // what the button sends while the pointer rests on it
        // The status tip event goes to the button, and Qt passes it on to the parents, so the main
        // window receives it as if the pointer rested on the button.
        QCoreApplication::sendEvent(button, &tip);
        auto* hint = frm.findChild<QLabel*>(QStringLiteral("StatusHint"));
        QVERIFY(hint);
        QCOMPARE(hint->text(), QStringLiteral("新测试"));
        QVERIFY(hint->isVisible());
        QVERIFY(panel->isVisible());
        // The panel stays to the left of the hint, so the hint never covers the link state.
        QVERIFY(panel->geometry().right() <= hint->geometry().left());
        QStatusTipEvent none{QString()};  // the pointer has left
        QCoreApplication::sendEvent(button, &none);
        // An empty tip clears the hint but leaves the panel showing.
        QVERIFY(hint->text().isEmpty());
        QVERIFY(panel->isVisible());
    }

    // Each file the end of the program could not write is named, in one message; the window still goes.
    void failedSavesAtTheEndAreNamedInOneMessage()
    {
        const QString settings = folder->Path() + QStringLiteral("Ruv.ini");
        const QString recent = folder->Path() + QStringLiteral("OldFile.dat");
        const QString config = folder->Path() + QStringLiteral("config");
        {
            TFrmMain frm;
            // Messages from the window's start are cleared, so only what its end produces is
            // counted.
            recorder->Clear();
        }
        QVERIFY(recorder->Messages().empty());  // everything written
        {
            TFrmMain frm;
            recorder->Clear();
            // Folders where the files should be, and a file where the configuration folder should be.
            QVERIFY(QFile::remove(settings) && QDir().mkpath(settings + QStringLiteral("/x")));
            QVERIFY(QFile::remove(recent) && QDir().mkpath(recent + QStringLiteral("/x")));
            QVERIFY(QDir(config).removeRecursively());
            QFile blocker(config);
            // A plain file now stands where the configuration folder was, so nothing can be
            // created below it. blocker is destroyed before frm, closing the file, but the file
            // stays.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QCOMPARE(recorder->Messages().size(), std::size_t{1});
        const TMessage& message = recorder->Messages()[0];
        QCOMPARE(message.caption, std::string("TavmeterV1.2"));
        QCOMPARE(message.icon, TMsgIcon::Warning);
        // The files follow the header, one per line, in this order: settings, recent file,
        // configuration file.
        const std::string expected = "保存文件失败！\r\r" + settings.toStdString() + "\r" + recent.toStdString() + "\r" +
                                     config.toStdString() + "/ORLO/TAV.ini";
        QCOMPARE(message.text, expected);
    }

    // 帮助 opens 帮助.doc beside the program with the desktop's opener; where there is no such file
    // (none comes with the program) it does nothing and says nothing.
    void helpOpensTheHelpDocumentOnlyWhereThereIsOne_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::addColumn<bool>("opened");
        // Each row says what is created at the help path beforehand: nothing, an empty file, or a
        // folder of that name.
        QTest::newRow("no help document") << "" << false;
        QTest::newRow("the help document") << "file" << true;
        QTest::newRow("a folder of that name") << "folder" << false;
    }
    void helpOpensTheHelpDocumentOnlyWhereThereIsOne()
    {
        QFETCH(QString, beside);
        QFETCH(bool, opened);
        const QString help = folder->Path() + QStringLiteral("帮助.doc");
        if (beside == QLatin1String("file")) {
            QFile file(help);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder with the document's name does not count as the document, and it is not opened.
        if (beside == QLatin1String("folder")) QVERIFY(QDir().mkpath(help));
        QStringList asked;
        // The opener is replaced to record each path instead of opening it. It is put back right
        // after the trigger.
        const TShellOpener previous = SetShellOpener([&asked](const QString& path) { asked << path; });
        TFrmMain frm;
        recorder->Clear();  // the port failure at start
        frm.ActHelp->trigger();
        SetShellOpener(previous);
        // When the document is opened, the path asked for is exactly the help document's path in
        // the test folder.
        QCOMPARE(asked, opened ? QStringList{help} : QStringList());
        QVERIFY(recorder->Messages().empty());
    }

    void notebookFollowsTheViewActions()
    {
        TFrmMain frm;
        // The chart page and its action are the starting state.
        QCOMPARE(frm.NanBook()->currentWidget()->objectName(), QStringLiteral("pPara"));
        QVERIFY(frm.ActPara->isChecked());
        frm.ActDataTable->trigger();
        QCOMPARE(frm.NanBook()->currentWidget()->objectName(), QStringLiteral("pDataTable"));
        // The two view actions are exclusive: checking one unchecks the other.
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
        // One action switches the grid of both axes, and the action's checked state follows.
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
        // Any value other than 1 hides the break, whether 0 or 2.
        gTestParam.TimeDisplay(4) = 2;  // only 1 means shown
        gTestParam.TimeDisplay(9) = 0;
        frm.ArrangeResultColumns();
        // Breaks are numbered from 1 to kBreakCount. Only the curve buttons of the shown breaks
        // are enabled.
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
        // The button sets the global flag and asks the hook to show the keyboard for the main
        // window itself.
        QCOMPARE(int(gSoftKeyboard), 1);
        QVERIFY(frm.ActKeyBoard->isChecked());
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0], (std::pair<bool, void*>{true, &frm}));
        frm.ActDataTable->trigger();
        QLineEdit* edit = frm.ResultTable()->Edit("EdtDuanluCoop");
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(calls.size(), std::size_t{2});
        // While the flag is set, a click into an edit asks again, this time for the edit.
        QCOMPARE(calls[1], (std::pair<bool, void*>{true, edit}));
        frm.ActKeyBoard->trigger();
        QTest::mouseClick(frm.ResultTable()->Remark()->viewport(), Qt::LeftButton);
        // Turning the button off makes the third call. The click into the remark's viewport makes
        // the fourth, which, with the flag now clear, is a hide.
        QCOMPARE(calls.size(), std::size_t{4});
        QCOMPARE(calls[3].first, false);
        QVERIFY(!frm.ActKeyBoard->isChecked());
        SetSoftKeyboardHook({});
    }

    void messageBoxesShowTheTextsWithTheirCaptionIconAndButtons()
    {
        // Destroying the recorder puts back the earlier handler. InstallMessageBoxHandler then
        // makes ShowMessage open real message boxes.
        recorder.reset();  // the real boxes this time
        InstallMessageBoxHandler();
        QString shownText, shownTitle;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        // The single shot fires once ShowMessage's box runs its own event loop. The QVERIFY inside
        // returns only from the lambda, so the test checks currentTestFailed after ShowMessage
        // returns.
        QTimer::singleShot(0, EndingWaitsOnFailure([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownTitle = box->windowTitle();
            shownIcon = box->icon();
            box->button(QMessageBox::No)->click();
        }));
        // ShowMessage does not return until the box is answered, here by the No click in the
        // lambda.
        const TMsgResult answer = ShowMessage("要保存当前的测试数据吗？\r\r第二行", kMsgCaption, TMsgIcon::Information,
                                              TMsgButtons::YesNo);
        SetMessageHandler({});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(answer, TMsgResult::No);
        // Each "\r" of the message becomes "\n" in the box.
        QCOMPARE(shownText, QStringLiteral("要保存当前的测试数据吗？\n\n第二行"));
        QCOMPARE(shownTitle, QStringLiteral("TavmeterV1.2"));
        QCOMPARE(shownIcon, QMessageBox::Information);
    }

    void messageBoxButtonsSpeakChinese_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("ok") << int(TMsgButtons::Ok) << QStringList{"确定"};
        QTest::newRow("ok, cancel") << int(TMsgButtons::OkCancel) << QStringList{"确定", "取消"};
        QTest::newRow("yes, no") << int(TMsgButtons::YesNo) << QStringList{"是(&Y)", "否(&N)"};
        QTest::newRow("yes, no, cancel") << int(TMsgButtons::YesNoCancel) << QStringList{"是(&Y)", "否(&N)", "取消"};
    }
    void messageBoxButtonsSpeakChinese()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        recorder.reset();  // the real boxes this time
        InstallMessageBoxHandler();
        QStringList shown;
        QTimer::singleShot(0, EndingWaitsOnFailure([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* button : box->buttons()) shown << button->text();
            box->buttons().constLast()->click();
        }));
        ShowMessage("打开数据文件失败！", kMsgCaption, TMsgIcon::Information, static_cast<TMsgButtons>(buttons));
        SetMessageHandler({});
        if (QTest::currentTestFailed()) return;
        // The box lays out its buttons in an order that depends on the platform, so both lists are
        // sorted before they are compared.
        std::sort(shown.begin(), shown.end());
        std::sort(captions.begin(), captions.end());
        QCOMPARE(shown, captions);
    }

    // A Yes/No question ("要保存当前的测试数据吗？") has no Cancel: Esc and the window's close leave it
    // open, without a close button, until one of its buttons answers. Other boxes keep Esc: OK/Cancel
    // reads Cancel, OK its one button.
    void escAndTheWindowsCloseAnswerOnlyBoxesThatMayBeCancelled_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("answeredByEsc");
        // A row with no Esc answer is answered by the No button after Esc and a close have been
        // tried.
        QTest::addColumn<int>("answer");  // by Esc, else by 否
        QTest::newRow("yes, no") << int(TMsgButtons::YesNo) << false << int(TMsgResult::No);
        QTest::newRow("ok, cancel") << int(TMsgButtons::OkCancel) << true << int(TMsgResult::Cancel);
        QTest::newRow("ok") << int(TMsgButtons::Ok) << true << int(TMsgResult::Ok);
    }
    void escAndTheWindowsCloseAnswerOnlyBoxesThatMayBeCancelled()
    {
        QFETCH(int, buttons);
        QFETCH(bool, answeredByEsc);
        QFETCH(int, answer);
        recorder.reset();  // the real boxes this time
        InstallMessageBoxHandler();
        bool stillOpen = false;
        bool closeButton = true;
        QTimer::singleShot(0, EndingWaitsOnFailure([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Read before any key, so it shows whether the box had a close button at all.
            closeButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            QTest::keyClick(box, Qt::Key_Escape);
            if (answeredByEsc) return;
            box->close();  // as the window manager's close button would
            // The close must leave a Yes/No box open, since close() is what the window manager's
            // close would do.
            stillOpen = box->isVisible();
            box->button(QMessageBox::No)->click();
        }));
        const TMsgResult got = ShowMessage("要保存当前的测试数据吗？", kMsgCaption, TMsgIcon::Information,
                                           static_cast<TMsgButtons>(buttons));
        SetMessageHandler({});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(int(got), answer);
        if (answeredByEsc) return;
        QVERIFY(stillOpen);
        QVERIFY(!closeButton);
    }

    // A box the program closes itself (rejects, as the close on a signal does) answers as nobody
    // would have: No, Cancel, never OK where there was a Cancel.
    void aBoxTheProgramClosesGetsTheSafeAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes, no") << int(TMsgButtons::YesNo) << int(TMsgResult::No);
        QTest::newRow("ok, cancel") << int(TMsgButtons::OkCancel) << int(TMsgResult::Cancel);
        QTest::newRow("yes, no, cancel") << int(TMsgButtons::YesNoCancel) << int(TMsgResult::Cancel);
        QTest::newRow("ok") << int(TMsgButtons::Ok) << int(TMsgResult::Ok);
    }
    void aBoxTheProgramClosesGetsTheSafeAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        recorder.reset();  // the real boxes this time
        InstallMessageBoxHandler();
        QTimer::singleShot(0, EndingWaitsOnFailure([] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // A rejection, not a button click, ends the box. reject is a QDialog slot, hence the
            // cast to QDialog.
            box->reject();
        }));
        const TMsgResult got = ShowMessage("打开数据文件失败！", kMsgCaption, TMsgIcon::Information,
                                           static_cast<TMsgButtons>(buttons));
        SetMessageHandler({});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(int(got), answer);
    }

    // Once nobody may be at the screen, a message waits for no one: it goes to standard error and
    // gets the answer of a box closed without a button, so nothing is done on the operator's behalf.
    void unattendedMessagesGoToStandardErrorWithTheSafeAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(TMsgButtons::Ok) << int(TMsgResult::Ok);
        QTest::newRow("ok, cancel") << int(TMsgButtons::OkCancel) << int(TMsgResult::Cancel);
        QTest::newRow("yes, no") << int(TMsgButtons::YesNo) << int(TMsgResult::No);
        QTest::newRow("yes, no, cancel") << int(TMsgButtons::YesNoCancel) << int(TMsgResult::Cancel);
    }
    void unattendedMessagesGoToStandardErrorWithTheSafeAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        // This replaces the recorder's handler, so the recorder sees nothing.
        AnswerMessagesOnStandardError();  // the recorder puts back the handler from before it
        TStandardErrorCapture standardError;
        // Capturing must work, or the text compared below would mean nothing.
        QVERIFY(standardError.Capturing());
        const TMsgResult got = ShowMessage("要保存当前的测试数据吗？\r\r第二行", kMsgCaption, TMsgIcon::Information,
                                           static_cast<TMsgButtons>(buttons));
        QCOMPARE(int(got), answer);
        // The line is the caption, a colon and the text with each "\r" turned into "\n", ending in
        // one newline.
        QCOMPARE(standardError.Text(), QStringLiteral("TavmeterV1.2: 要保存当前的测试数据吗？\n\n第二行\n"));
        QVERIFY(recorder->Messages().empty());
    }

    void qtsOwnTextsAreChinese()
    {
        const QString english = QStringLiteral("Look in:");
        // Before the translator is installed, Qt's own text comes back as its source.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), english);
        QTranslator* texts = InstallChineseQtTexts();
        QVERIFY2(texts, "the system's Qt translations (qt6-translations-l10n) are missing");
        const QString chinese = QCoreApplication::translate("QFileDialog", "Look in:");
        // The translator is removed and deleted at once, so tests after this one see Qt's texts as
        // before.
        QCoreApplication::removeTranslator(texts);
        delete texts;
        QVERIFY(chinese != english);
        // The translation must hold at least one character from the CJK Unified Ideographs block,
        // U+4E00 to U+9FFF.
        QVERIFY(chinese.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))));
    }

    void cannotBeMadeSmallerThan800By600()
    {
        TFrmMain frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(gFormShown, std::uint8_t{1});
        // A size below the minimum is held at 800 x 600.
        frm.resize(500, 400);
        QCOMPARE(frm.width(), 800);
        QCOMPARE(frm.height(), 600);
        frm.resize(1400, 900);
        QCoreApplication::processEvents();
        // The left panel takes half of what the page is wider than 800, never less than 0, rounded
        // half to even. For example, a page 1401 wide gives 300.5, which rounds to 300.
        QCOMPARE(frm.ResultTable()->PanL()->width(),
                 RoundHalfEven(std::max(0.0f, (frm.NanBook()->width() - 800.0f) / 2.0f)));
        // The window may grow no larger than the primary screen.
        QCOMPARE(frm.maximumSize(), QGuiApplication::primaryScreen()->size());
    }

    void firstOpensCentredWithinTheFreeScreenArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<QSize>("client");
        // Frame of 1 pixel and a 30-pixel title bar: the outer size is the client's plus 2 x 31.
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1040) << QPoint(447, 144) << QSize(1024, 720);
        // The outer size would be 1026 x 751 (the client's 1024 x 720 plus the frame). On a
        // 728-high area the height shrinks to 728 - 31 = 697 and the top goes to 0, while x =
        // (1366 - 1026) / 2 = 170.
        QTest::newRow("laptop with a task bar") << QRect(0, 0, 1366, 728) << QPoint(170, 0) << QSize(1024, 697);
        // Centring is measured from the area's own corner: 1920 + (1280 - 1026) / 2 = 2047, and
        // 100 + (1000 - 751) / 2 = 224.5, which rounds down to 224.
        QTest::newRow("second screen") << QRect(1920, 100, 1280, 1000) << QPoint(2047, 224) << QSize(1024, 720);
        // When even the minimum does not fit, the client keeps the minimum 800 x 600, and the
        // frame starts at the area's corner.
        QTest::newRow("screen below the minimum") << QRect(0, 0, 800, 600) << QPoint(0, 0) << QSize(800, 600);
    }
    void firstOpensCentredWithinTheFreeScreenArea()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, corner);
        QFETCH(QSize, client);
        const TWindowPlacement placement =
            CentredPlacement(available, QSize(1024, 720), QSize(800, 600), QMargins(1, 30, 1, 1));
        QCOMPARE(placement.frameTopLeft, corner);
        QCOMPARE(placement.clientSize, client);
    }

    // The operator may size the window while looking at the table: it is laid out as if the chart
    // page had been showing, and its right column stays on the page.
    void tableFollowsAResizeMadeOnTheTablePage()
    {
        TFrmMain frm;
        frm.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the offscreen screen is only 800 x 600
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        frm.resize(1600, 1000);
        // Events are processed after each resize and each page switch, so the layout has caught up
        // before anything is measured.
        QCoreApplication::processEvents();
        frm.ActDataTable->trigger();
        QCoreApplication::processEvents();
        // This resize is made while the table page shows, and it is the one whose layout is
        // checked.
        frm.resize(1000, 700);
        QCoreApplication::processEvents();

        TResultTablePage* table = frm.ResultTable();
        QCOMPARE(table->PanL()->width(), RoundHalfEven(std::max(0.0f, (table->width() - 800.0f) / 2.0f)));
        QLineEdit* lastRight = table->Edit("EdtZFTime");
        // The far corner of the last right-hand edit must lie within the table's width.
        QVERIFY(lastRight->mapTo(table, QPoint(lastRight->width(), lastRight->height())).x() <= table->width());
        const int rowTop = table->gChanEdtG[12].edit->y();
        frm.ActPara->trigger();
        QCoreApplication::processEvents();
        // The row's top is the same after the chart page is shown again, so the layout made on the
        // table page matched the chart page's.
        QCOMPARE(table->gChanEdtG[12].edit->y(), rowTop);
    }

    void captionAndFileActionsFollowTheDataState_data()
    {
        QTest::addColumn<int>("valid");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("saveAs");
        // Without valid data the caption shows the new-test text, and neither save command is
        // enabled.
        QTest::newRow("no test") << 0 << 0 << "TavmeterV1.2 - 新建试验" << false << false;
        // Valid unsaved data changes the caption and enables both Save and Save As.
        QTest::newRow("unsaved") << 1 << 0 << "TavmeterV1.2 - 未保存数据" << true << true;
        // Once the data is saved, only Save As stays enabled, and the caption returns to the
        // new-test text.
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
        // Both updates read the globals set just before, so they are called after the globals
        // change.
        frm.UpdateCaption();
        frm.UpdateFileActions();
        QCOMPARE(frm.windowTitle(), caption);
        QCOMPARE(frm.ActSave->isEnabled(), save);
        QCOMPARE(frm.ActSaveAs->isEnabled(), saveAs);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
