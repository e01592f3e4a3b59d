// The printer offsets dialog: its checks and messages, and the guarded command that opens it.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ReportFixture.h"
#include "core/UDataCenter.h"
#include "reports/UDlgPrintAdjust.h"

namespace {

// The exact text a vertical refusal must show. checksBothOffsets compares the recorded message
// with it, and expects focus on Edtz only when the message equals this one.
const char* const kVertical = "“纵向”范围在0~50之间！\r\r请重新输入！";
const char* const kHorizontal = "“横向”范围在0~50之间！\r\r请重新输入！";

// Answers the next modal dialog of type Dialog with Answer, once it is up.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> answer)
{
    // The timer has no parent, so it outlives this call and polls every 10 ms until a visible
    // Dialog is the active modal widget. It stops and deletes itself before answering, so a dialog
    // opened by answer cannot be answered twice. If no such dialog ever shows, it keeps polling.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // The active modal widget may be null or of another type, and a constructed dialog may not
        // be shown yet.
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(10);
}

}  // namespace

class PrintAdjustTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TUiTestFolder> folder;
    // Made anew for each test in init, so no message from an earlier test reaches a later check.
    std::unique_ptr<TMessageRecorder> recorder;

private slots:
    void init()
    {
        folder = std::make_unique<TUiTestFolder>();
        recorder = std::make_unique<TMessageRecorder>();
        // Known starting values. Refused rows and cancelKeepsTheOffsets expect giLRAdjust to stay
        // 15 and giTopAdjust to stay 0.
        giLRAdjust = 15;
        giTopAdjust = 0;
    }
    void cleanup()
    {
        recorder.reset();
        folder.reset();
    }

    void showsTheOffsets()
    {
        // Distinct values show that Edtz reads giLRAdjust and Edth reads giTopAdjust.
        giLRAdjust = 7;
        giTopAdjust = 42;
        TFrmPrintAdjust dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("打印机偏移量设置"));
        QCOMPARE(dialog.Edtz->text(), QStringLiteral("7"));
        QCOMPARE(dialog.Edth->text(), QStringLiteral("42"));
        QCOMPARE(dialog.BtnTest->text(), QStringLiteral("OK"));
        QVERIFY(dialog.BtnTest->isDefault());
        QCOMPARE(dialog.BtnCancel->text(), QStringLiteral("取消"));
    }

    void checksBothOffsets_data()
    {
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<int>("lrAdjust");   // afterwards
        QTest::addColumn<int>("topAdjust");
        QTest::addColumn<QString>("message");  // empty: accepted
        // Both bounds are inclusive: 0 and 50 are accepted.
        QTest::newRow("lowest") << "0" << "0" << 0 << 0 << "";
        QTest::newRow("highest") << "50" << "50" << 50 << 50 << "";
        // Surrounding whitespace and an explicit sign are accepted: " 12 " gives 12, and "-0"
        // gives 0.
        QTest::newRow("blanks around") << " 12 " << "\t7\r\n" << 12 << 7 << "";
        QTest::newRow("signed") << "+3" << "-0" << 3 << 0 << "";
        // Each vertical refusal leaves both globals at 15 and 0, so the valid horizontal 5 is
        // never stored. The vertical field is checked first.
        QTest::newRow("vertical below") << "-1" << "5" << 15 << 0 << kVertical;
        QTest::newRow("vertical above") << "51" << "5" << 15 << 0 << kVertical;
        QTest::newRow("vertical empty") << "" << "5" << 15 << 0 << kVertical;
        QTest::newRow("vertical not a number") << "1 2" << "5" << 15 << 0 << kVertical;
        QTest::newRow("vertical hexadecimal") << "0x10" << "5" << 15 << 0 << kVertical;
        // The vertical offset is kept although the horizontal one is then refused.
        QTest::newRow("horizontal above") << "20" << "51" << 20 << 0 << kHorizontal;
        QTest::newRow("horizontal empty") << "20" << " " << 20 << 0 << kHorizontal;
        // A value far beyond the int range is refused like any other out-of-range value.
        QTest::newRow("horizontal huge") << "20" << "99999999999" << 20 << 0 << kHorizontal;
    }

    void checksBothOffsets()
    {
        QFETCH(QString, vertical);
        QFETCH(QString, horizontal);
        QFETCH(int, lrAdjust);
        QFETCH(int, topAdjust);
        QFETCH(QString, message);
        TFrmPrintAdjust dialog;
        // The dialog must be exposed before the click. An accepted row checks that it hides, and a
        // refused row checks that it stays visible with focus.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.Edtz->setText(vertical);
        dialog.Edth->setText(horizontal);
        QTest::mouseClick(dialog.BtnTest, Qt::LeftButton);
        QCOMPARE(giLRAdjust, lrAdjust);
        QCOMPARE(giTopAdjust, topAdjust);
        if (message.isEmpty()) {
            QVERIFY(recorder->Messages().empty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            return;
        }
        QCOMPARE(recorder->Messages().size(), std::size_t(1));
        const TMessage& shown = recorder->Messages().front();
        QCOMPARE(QString::fromStdString(shown.text), message);
        QCOMPARE(shown.caption, std::string("TavmeterV1.2"));
        QCOMPARE(shown.icon, TMsgIcon::Information);
        QVERIFY(dialog.isVisible());
        // Focus returns to the refused field: Edtz for the vertical message, Edth otherwise.
        QCOMPARE(dialog.focusWidget(), message == QString::fromUtf8(kVertical) ? dialog.Edtz : dialog.Edth);
    }

    void cancelKeepsTheOffsets()
    {
        TFrmPrintAdjust dialog;
        // 33 and 44 are in range, yet Cancel leaves both globals untouched.
        dialog.show();
        dialog.Edtz->setText(QStringLiteral("33"));
        dialog.Edth->setText(QStringLiteral("44"));
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(giLRAdjust, 15);
        QCOMPARE(giTopAdjust, 0);
    }

    void opensOnlyBehindTheLock()
    {
        TReportWindow window;
        QVERIFY(!window.frm->ActPrintAdjust->isEnabled());  // no lock installed: not offered
        bool unlocked = false;
        int asked = 0;
        // The check counts each call and returns the current unlocked flag, so the test can change
        // the answer between triggers.
        window.frm->InstallLoginCheck([&] {
            ++asked;
            return unlocked;
        });
        QVERIFY(window.frm->ActPrintAdjust->isEnabled());
        // trigger runs synchronously. The refusing check is asked once, and giLRAdjust keeps
        // init's 15.
        window.frm->ActPrintAdjust->trigger();  // refused: no dialog, nothing changes
        QCOMPARE(asked, 1);
        QCOMPARE(giLRAdjust, 15);

        unlocked = true;
        // This is armed before the trigger because the dialog runs modally inside trigger. The
        // timer fires from that modal loop and clicks OK with 8 and 9.
        WhenModal<TFrmPrintAdjust>([](TFrmPrintAdjust& dialog) {
            dialog.Edtz->setText(QStringLiteral("8"));
            dialog.Edth->setText(QStringLiteral("9"));
            dialog.BtnTest->click();
        });
        window.frm->ActPrintAdjust->trigger();
        QCOMPARE(asked, 2);
        QCOMPARE(giLRAdjust, 8);
        QCOMPARE(giTopAdjust, 9);
    }
};

// Builds the application the widgets need and runs each private slot, with init before it and
// cleanup after it.
QTEST_MAIN(PrintAdjustTest)
#include "PrintAdjustTest.moc"
