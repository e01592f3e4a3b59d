// The set-up dialog in the main window: the new-test command and the eight page commands open it on
// their page, modally, and what OK stores is the set-up the main window goes on with; other windows
// open it on a page through the main window.
#include <QAction>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "SetParamFixture.h"
#include "core/GbkText.h"
#include "dialogs/UButtonPages.h"
#include "ui/UMain.h"

namespace {

// Runs Act on the set-up dialog once it shows modally; closes it with Cancel if Act left it open.
void WhenSetUpDialogShows(std::function<void(TFrmSetParam&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<TFrmSetParam*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
        if (dialog->isVisible()) dialog->BtnCancel->click();
    });
    timer->start();
}

}  // namespace

// Each test in its own program folder; the port failure at start goes to the recorder.
class SetParamInstallTest : public QObject {
    Q_OBJECT

private slots:
    void pageCommandsOpenTheirPage()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        QAction* const pages[] = {frm.ActUserInfo,   frm.ActTestMode, frm.ActVoltageMode, frm.ActCloseOpen,
                                  frm.ActSourceCtrl, frm.ActTrigCtrl, frm.ActVoltage,     frm.ActParamDisplay};
        for (QAction* action : pages) QVERIFY(!action->isEnabled());
        InstallSetParamDialog(frm);
        frm.show();
        for (int page = 0; page < 8; ++page) {
            QVERIFY(pages[page]->isEnabled());
            int shown = -1;
            QString caption;
            WhenSetUpDialogShows([&](TFrmSetParam& dialog) {
                shown = dialog.MyPageCtrl->ActivePageIndex();
                caption = dialog.windowTitle();
            });
            pages[page]->trigger();
            QCOMPARE(shown, page);
            QCOMPARE(caption, QStringLiteral("测试设置 - 新建试验"));
        }
    }

    // OK stores the set-up for the main window; Cancel keeps it.
    void okStoresCancelKeeps()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        InstallSetParamDialog(frm);
        frm.show();
        const TTestParam before = gTestParam;
        WhenSetUpDialogShows([](TFrmSetParam& dialog) {
            dialog.EdtM3TestTime->setText(QStringLiteral("8.0"));
            dialog.BtnCancel->click();
        });
        frm.ActTestMode->trigger();
        QVERIFY(gTestParam == before);

        WhenSetUpDialogShows([](TFrmSetParam& dialog) {
            dialog.EdtM3TestTime->setText(QStringLiteral("8.0"));
            dialog.BtnTest->click();
        });
        frm.ActTestMode->trigger();
        QCOMPARE(int(gTestParam.iM3TestTime), 80);
        QCOMPARE(gDataEndMargin, 14);
    }

    // A new test starts from the saved settings on page 0, named as a new test.
    void newTestOpensPageZero()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        InstallSetParamDialog(frm);
        frm.show();
        gTestParam.strDuanluAddr = "unsaved";
        gTestFileName = "西郊变.ruv";
        int shown = -1;
        QString caption, site;
        WhenSetUpDialogShows([&](TFrmSetParam& dialog) {
            shown = dialog.MyPageCtrl->ActivePageIndex();
            caption = dialog.windowTitle();
            site = dialog.EdtDuanluAddr->text();
            dialog.EdtDuanluAddr->setText(QStringLiteral("东郊变"));
            dialog.BtnTest->click();
        });
        frm.ActNew->trigger();
        QCOMPARE(shown, 0);
        QCOMPARE(caption, QStringLiteral("测试设置 - 新建试验"));
        QCOMPARE(site, QString());
        QCOMPARE(GbkToUtf8(gTestParam.strDuanluAddr), std::string("东郊变"));
    }

    // Another window (the test-control dialog) opens it on a page over itself and goes on when it closes.
    void otherWindowsOpenItThroughTheMainWindow()
    {
        TUiTestFolder folder;
        TMessageRecorder recorder;
        TFrmMain frm;
        InstallSetParamDialog(frm);
        frm.show();
        QDialog opener(&frm);
        int shown = -1;
        QWidget* owner = nullptr;
        bool returned = false;
        QTimer::singleShot(0, &opener, [&] {
            WhenSetUpDialogShows([&](TFrmSetParam& dialog) {
                shown = dialog.MyPageCtrl->ActivePageIndex();
                owner = dialog.parentWidget();
            });
            frm.ShowSetUpDialog(4);
            returned = true;
            opener.accept();
        });
        opener.exec();
        QVERIFY(returned);
        QCOMPARE(shown, 4);
        QCOMPARE(owner, static_cast<QWidget*>(&opener));
    }
};

QTEST_MAIN(SetParamInstallTest)
#include "SetParamInstallTest.moc"
