// The lock: the unlock dialog's three tries, the change and set password dialog, and both as the main
// window's guarded commands and password command use them.
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "UiFixture.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "platform/SoftKeyboard.h"
#include "ui/UDlgLogin.h"
#include "ui/UDlgPassword.h"
#include "ui/ULock.h"
#include "ui/UMain.h"

namespace {

const std::string kWrong = "您输入的密码是错误的！\r\r请重新输入！";
const std::string kIllegal = "您是非法用户！";

// Runs Act on the next modal dialog of type T once it shows. Should none show within ten seconds the
// modal widget then open is closed, so the test fails instead of hanging.
template <typename T>
void OnModal(std::function<void(T&)> act)
{
    // The timer has no parent, and nothing else owns it. It polls every 10 ms. Each branch that
    // ends the polling calls deleteLater rather than delete, because the timer is still inside its
    // own timeout signal. The deadline starts when OnModal is called, not when the dialog is
    // triggered, so OnModal must be called just before the action that opens the dialog.
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            // The timer is stopped before act runs, because act may spin a nested event loop
            // (closing the dialog, showing messages). Stopping first means act runs only once, on
            // the first dialog found.
            timer->stop();
            act(*dialog);
        } else if (deadline.hasExpired()) {
            timer->deleteLater();
            timer->stop();
            // Closing the open modal widget ends its exec, so the triggering call returns. The
            // checks after it then fail instead of the test waiting forever.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    timer->start(10);
}

// Types each entry into the unlock dialog and presses Enter.
void Enter(TLoginDlg& dialog, const QStringList& entries)
{
    for (const QString& entry : entries) {
        dialog.EdtPass->setText(entry);
        // Return goes to the focused edit. The dialog's handling of Return, with BtnOk as the
        // default button, decides each try. Entries after the dialog has closed are still typed
        // into the hidden field.
        QTest::keyClick(dialog.EdtPass, Qt::Key_Return);
    }
}

// A key press straight to the widget: Qt Test cannot type keys without a text, such as the cancel key.
void Press(QWidget* widget, Qt::Key key)
{
    // sendEvent delivers the press synchronously and only the press; no release follows. The
    // widget has handled the key when Press returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

std::vector<std::string> Texts(const TMessageRecorder& recorder)
{
    std::vector<std::string> texts;
    // Gathers the recorded messages' texts in the order they were recorded, so tests can compare
    // the whole sequence at once.
    for (const TMessage& m : recorder.Messages()) texts.push_back(m.text);
    return texts;
}

}  // namespace

class LockDialogsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TUiTestScope> scope;

private slots:
    void init()
    {
        // Each test function gets a new scope, and its recorder starts empty. cleanup destroys the
        // scope before the next init, so no recorded message carries over.
        scope = std::make_unique<TUiTestScope>();
    }
    void cleanup()
    {
        scope.reset();
    }

    void unlockDialogAsItIsLaidOut()
    {
        TLoginDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("系统解锁"));
        QCOMPARE(dialog.lblTip1->text(), QStringLiteral("本控制系统已加锁。"));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("请输入密码："));
        QCOMPARE(dialog.BtnOk->text(), QStringLiteral("确认"));
        QCOMPARE(dialog.BtnCancel->text(), QStringLiteral("取消"));
        QCOMPARE(dialog.EdtPass->echoMode(), QLineEdit::Password);
        QVERIFY(dialog.BtnOk->isDefault());
        // The two pictures must differ, or the alternation checked in
        // picturesAlternateEverySecondUntilClosed would not be visible.
        QVERIFY(dialog.Image1->pixmap().toImage() != dialog.Image2->pixmap().toImage());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Focus arrives through events after the window is exposed, so QTRY_VERIFY polls rather
        // than checking once.
        QTRY_VERIFY(dialog.EdtPass->hasFocus());
    }

    void unlockAllowsThreeTries_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<int>("wrongMessages");
        QTest::newRow("right at once") << QStringList{"6093"} << true << 0;
        // A wrong try, including an empty one, shows kWrong and leaves the dialog open. Here two
        // wrong tries, then the right one: two messages, accepted.
        QTest::newRow("right at the third try") << QStringList{"1234", "", "6093"} << true << 2;
        // The third failure shows kIllegal instead of a third kWrong and rejects the dialog.
        QTest::newRow("three wrong") << QStringList{"1234", "6039", "609"} << false << 2;
        // The entry is compared as typed. It is not trimmed, and it is not read as a number, so a
        // leading zero or a blank on either side fails.
        QTest::newRow("a blank more is wrong") << QStringList{"6093 ", " 6093", "06093"} << false << 2;
    }
    void unlockAllowsThreeTries()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, unlocked);
        QFETCH(int, wrongMessages);
        TLoginDlg dialog;
        dialog.SetPassword("6093");
        dialog.show();
        Enter(dialog, entries);
        // In every row the dialog has closed by the last entry, accepted or rejected.
        QCOMPARE(dialog.isVisible(), false);
        QCOMPARE(dialog.result(), unlocked ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // For example, "three wrong" gives {kWrong, kWrong, kIllegal}, and "right at once" gives
        // an empty list.
        std::vector<std::string> expected(static_cast<std::size_t>(wrongMessages), kWrong);
        if (!unlocked) expected.push_back(kIllegal);
        QCOMPARE(Texts(scope->recorder), expected);
        for (const TMessage& m : scope->recorder.Messages()) {
            QCOMPARE(m.caption, std::string("口令验证"));
            QCOMPARE(m.icon, TMsgIcon::Warning);
        }
    }

    void wrongEntryEmptiesTheFieldAndTheComparisonIsExact()
    {
        TLoginDlg dialog;
        dialog.SetPassword("Ab\xC3\xDC");  // "Ab密" in GBK
        dialog.show();
        // Only the case differs from the kept password, and that one try fails: the comparison is
        // case-sensitive.
        Enter(dialog, {"ab密"});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.EdtPass->text().isEmpty());
        // The typed text is accepted against the stored GBK bytes, so the entry is compared in
        // that encoding.
        Enter(dialog, {"Ab密"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void escAndTheCancelKeyCancel()
    {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Cancel}) {
            TLoginDlg dialog;
            dialog.SetPassword("6093");
            dialog.show();
            // The right password is typed but not submitted. The cancel keys reject without
            // checking it.
            dialog.EdtPass->setText(QStringLiteral("6093"));
            Press(dialog.EdtPass, key);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // Neither cancel key leads to a message.
        QVERIFY(scope->recorder.Messages().empty());
    }

    void picturesAlternateEverySecondUntilClosed()
    {
        TLoginDlg dialog;
        dialog.show();
        QCOMPARE(dialog.Timer1->interval(), 1000);
        QVERIFY(dialog.Timer1->isActive());
        const auto shown = [&] { return std::pair{dialog.Image1->isVisible(), dialog.Image2->isVisible()}; };
        QCOMPARE(shown(), std::pair(false, true));
        // invokeMethod emits the timer's timeout signal at once, so the test need not wait a
        // second for each swap.
        QVERIFY(QMetaObject::invokeMethod(dialog.Timer1, "timeout"));
        QCOMPARE(shown(), std::pair(true, false));
        QVERIFY(QMetaObject::invokeMethod(dialog.Timer1, "timeout"));
        QCOMPARE(shown(), std::pair(false, true));
        dialog.reject();
        // Closing the dialog stops the timer, so no swaps go on after it is closed.
        QVERIFY(!dialog.Timer1->isActive());
    }

    // No password kept: "6093" unlocks. A guarded command runs only after the lock opened.
    void guardedCommandsAskForThePassword()
    {
        TFrmMain frm;
        scope->recorder.Clear();  // the port failure at start
        InstallLock(frm);
        int runs = 0;
        // Led is a guarded command. It is enabled here because InstallLock gave the window its
        // login check (compare commandsOfOtherWindowsStayOffUntilInstalled). Each run of the
        // command adds one to runs.
        frm.InstallCommand(TMainCommand::Led, [&] { ++runs; });
        QVERIFY(frm.ActLed->isEnabled());

        // An empty kept password makes the dialog take the default, "6093".
        gPassword.clear();
        // OnModal is armed before trigger, because trigger does not return until the unlock dialog
        // has closed. The handler acts on the dialog from within that wait.
        OnModal<TLoginDlg>([](TLoginDlg& d) { Enter(d, {"6093"}); });
        frm.ActLed->trigger();
        QCOMPARE(runs, 1);

        gPassword = "abc";
        // With "abc" kept, the default no longer unlocks, "ABC" differs in case, and "abc " has a
        // trailing blank. All three tries fail, so the command does not run.
        OnModal<TLoginDlg>([](TLoginDlg& d) { Enter(d, {"6093", "ABC", "abc "}); });
        frm.ActLed->trigger();
        QCOMPARE(runs, 1);
        QCOMPARE(Texts(scope->recorder), (std::vector<std::string>{kWrong, kWrong, kIllegal}));

        // No memory between commands: the next one asks again, from the first try.
        scope->recorder.Clear();
        OnModal<TLoginDlg>([](TLoginDlg& d) { Enter(d, {"x", "abc"}); });
        frm.ActLed->trigger();
        QCOMPARE(runs, 2);
        QCOMPARE(Texts(scope->recorder), std::vector<std::string>{kWrong});

        // Cancelling the lock leaves the command unrun.
        OnModal<TLoginDlg>([](TLoginDlg& d) { d.BtnCancel->click(); });
        frm.ActLed->trigger();
        QCOMPARE(runs, 2);
    }

    void changeDialogAsItIsLaidOut()
    {
        TPasswordForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("修改密码"));
        // Mode 1 is the change mode, with all three rows. SetNewMode switches the form to mode 2.
        QCOMPARE(form.Mode(), 1);
        QCOMPARE(form.lblOld->text(), QStringLiteral("原密码(&O)："));
        QCOMPARE(form.lblNew->text(), QStringLiteral("新密码(&N)："));
        QCOMPARE(form.lblConfirm->text(), QStringLiteral("密码确定(&C)："));
        for (QLineEdit* edit : {form.EdtOld, form.EdtNew, form.EdtConfirm}) QCOMPARE(edit->echoMode(), QLineEdit::Password);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(form.EdtOld->hasFocus());
    }

    void changeNeedsTheOldPasswordAndTwoEqualNewOnes()
    {
        gPassword = "6093";
        TPasswordForm form;
        form.show();
        form.EdtOld->setText(QStringLiteral("6094"));
        form.EdtNew->setText(QStringLiteral("密码1"));
        form.EdtConfirm->setText(QStringLiteral("密码1"));
        // Return in the last field submits the form as BtnOk would.
        QTest::keyClick(form.EdtConfirm, Qt::Key_Return);
        QVERIFY(form.isVisible());
        QCOMPARE(gPassword, std::string("6093"));
        // After a wrong old password, the new and confirm fields keep what was typed, and focus
        // goes back to the old field for a retry.
        QCOMPARE(form.EdtNew->text(), QStringLiteral("密码1"));  // as typed
        QCOMPARE(form.EdtConfirm->text(), QStringLiteral("密码1"));
        QTRY_VERIFY(form.EdtOld->hasFocus());

        form.EdtOld->setText(QStringLiteral("6093"));
        form.EdtConfirm->setText(QStringLiteral("密码2"));
        // The old password is now right, but the confirm field differs from the new one. The form
        // stays open and focus moves to the new field.
        form.BtnOk->click();
        QVERIFY(form.isVisible());
        QCOMPARE(gPassword, std::string("6093"));
        QTRY_VERIFY(form.EdtNew->hasFocus());

        // One warning for each failed submit, in order: the wrong old password first, then the
        // mismatch.
        QCOMPARE(scope->recorder.Messages().size(), std::size_t(2));
        QCOMPARE(scope->recorder.Messages()[0].text, std::string("输入有误！\r\r更改系统密码失败！"));
        QCOMPARE(scope->recorder.Messages()[1].text, std::string("“新密码”与“密码确定”输入不一致！"));
        for (const TMessage& m : scope->recorder.Messages()) {
            QCOMPARE(m.caption, std::string("TavmeterV1.2"));
            QCOMPARE(m.icon, TMsgIcon::Warning);
        }

        form.EdtConfirm->setText(QStringLiteral("密码1"));
        form.BtnOk->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The new password is kept encoded as GBK, like the password given to SetPassword in
        // wrongEntryEmptiesTheFieldAndTheComparisonIsExact.
        QCOMPARE(gPassword, std::string("\xC3\xDC\xC2\xEB" "1"));  // GBK of 密码1
    }

    void escAndTheCancelKeyLeaveThePassword()
    {
        gPassword = "6093";
        // Each case pairs a key with the index of the field it is pressed in, so Esc and the
        // cancel key are tried from all three fields.
        const std::pair<Qt::Key, int> cases[] = {{Qt::Key_Escape, 1}, {Qt::Key_Cancel, 0}, {Qt::Key_Cancel, 2}};
        for (const auto& [key, field] : cases) {
            TPasswordForm form;
            form.show();
            form.EdtOld->setText(QStringLiteral("6093"));
            form.EdtNew->setText(QStringLiteral("1"));
            form.EdtConfirm->setText(QStringLiteral("1"));
            QLineEdit* edits[] = {form.EdtOld, form.EdtNew, form.EdtConfirm};
            // Every field holds a valid change (right old password, matching new ones), yet the
            // key closes the form without storing it.
            Press(edits[field], key);
            QVERIFY(!form.isVisible());
            QCOMPARE(gPassword, std::string("6093"));
        }
    }

    void setModeHasNoOldPasswordRow()
    {
        TPasswordForm form;
        // These tops are read in change mode, so the moved rows can be compared with the places
        // they take over.
        const int oldTop = form.EdtOld->y(), newTop = form.EdtNew->y();
        form.SetNewMode();
        QCOMPARE(form.windowTitle(), QStringLiteral("设置密码"));
        QCOMPARE(form.Mode(), 2);
        QVERIFY(!form.EdtOld->isEnabled() && form.EdtOld->isHidden() && form.lblOld->isHidden());
        QCOMPARE(form.EdtNew->y(), oldTop);
        QCOMPARE(form.lblNew->y(), oldTop);
        // The new row moves up into the old row's place and the confirm row into the new row's
        // place, closing the gap left by the hidden old row.
        QCOMPARE(form.EdtConfirm->y(), newTop);
        QCOMPARE(form.BtnOk->y(), 96);
        QCOMPARE(form.BtnCancel->y(), 96);
        // A fresh form is still in change mode, so set mode must make the form shorter.
        QVERIFY(form.height() < TPasswordForm().height());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(form.EdtNew->hasFocus());
    }

    // Setting an empty password brings the default back: the next unlock takes "6093", the next password
    // command sets again, and so does the next start of the program.
    void emptyPasswordMeansTheDefaultAndSetModeAgain()
    {
        auto frm = std::make_unique<TFrmMain>();
        InstallLock(*frm);
        QCOMPARE(gPassword, std::string("6093"));  // nothing kept yet
        QVERIFY(frm->ActPassword->isEnabled());

        QString caption;
        OnModal<TPasswordForm>([&](TPasswordForm& f) {
            caption = f.windowTitle();
            f.EdtOld->setText(QStringLiteral("6093"));
            // Both new fields are empty and equal, so the change is accepted and the kept password
            // becomes empty.
            f.BtnOk->click();  // new and confirm both empty
        });
        frm->ActPassword->trigger();
        QCOMPARE(caption, QStringLiteral("修改密码"));
        QVERIFY(gPassword.empty());

        OnModal<TPasswordForm>([&](TPasswordForm& f) {
            caption = f.windowTitle();
            f.BtnCancel->click();
        });
        frm->ActPassword->trigger();
        // With an empty kept password, the password command opens the form in set mode, without
        // the old-password row.
        QCOMPARE(caption, QStringLiteral("设置密码"));

        int runs = 0;
        frm->InstallCommand(TMainCommand::Comm, [&] { ++runs; });
        // The empty password still unlocks with the default.
        OnModal<TLoginDlg>([](TLoginDlg& d) { Enter(d, {"6093"}); });
        frm->ActComm->trigger();
        QCOMPARE(runs, 1);

        frm.reset();  // the empty password is kept at the end
        frm = std::make_unique<TFrmMain>();
        // The new window reads back the empty password that the old window kept, and it reads it
        // as the default.
        QCOMPARE(gPassword, std::string("6093"));
    }

    void aClickIntoAnyEditFollowsTheKeyboardButton()
    {
        std::vector<std::pair<bool, void*>> calls;
        const TSoftKeyboardHook previous =
            SetSoftKeyboardHook([&](bool show, void* wnd) { calls.emplace_back(show, wnd); });
        TLoginDlg login;
        TPasswordForm form;
        login.show();
        form.show();
        // The flag is read at each click: set for the click in the unlock dialog, clear for the
        // clicks in the form.
        gSoftKeyboard = 1;
        QTest::mouseClick(login.EdtPass, Qt::LeftButton);
        gSoftKeyboard = 0;
        for (QLineEdit* edit : {form.EdtOld, form.EdtNew, form.EdtConfirm}) QTest::mouseClick(edit, Qt::LeftButton);
        SetSoftKeyboardHook(previous);
        const std::vector<std::pair<bool, void*>> expected = {
            {true, &login}, {false, &form}, {false, &form}, {false, &form}};
        QCOMPARE(calls, expected);
    }
};

// QTEST_MAIN supplies the main that creates the application and runs every private slot. The moc
// include is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(LockDialogsTest)
#include "LockDialogsTest.moc"
