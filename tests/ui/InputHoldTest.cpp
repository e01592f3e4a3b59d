// What a wait of the program's own lets through while it runs: input reaches only the window it
// admits (its progress window) and a window opened modally meanwhile; a close of the main window is
// held, said, and asked again once the hold has ended.
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "ui/UInputHold.h"

namespace {

// A top-level window with one button that counts its clicks.
struct TWindowWithButton {
    explicit TWindowWithButton(QWidget* window) : window(window), button(new QPushButton(QStringLiteral("OK"), window))
    {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window->resize(200, 100);
        window->show();
    }
    QWidget* window;
    QPushButton* button;
    int clicks = 0;
};

}  // namespace

class InputHoldTest : public QObject {
    Q_OBJECT

private slots:
    void inputReachesOnlyTheAdmittedWindowAndAModalOne()
    {
        QMainWindow main;
        TWindowWithButton inMain(&main);
        QWidget other;
        TWindowWithButton inOther(&other);
        auto* progress = new QWidget(&main, Qt::Dialog);
        TWindowWithButton inProgress(progress);
        {
            TInputHold hold(main);
            hold.Admit(progress);
            QTest::mouseClick(inMain.button, Qt::LeftButton);
            QTest::keyClick(inMain.button, Qt::Key_Space);
            QTest::mouseClick(inOther.button, Qt::LeftButton);
            QTest::mouseClick(inProgress.button, Qt::LeftButton);
            QCOMPARE(inMain.clicks, 0);
            QCOMPARE(inOther.clicks, 0);
            QCOMPARE(inProgress.clicks, 1);

            // A dialog the program opens modally during the wait is answered by its button.
            QDialog modal(&main);
            auto* accept = new QPushButton(QStringLiteral("确定"), &modal);
            connect(accept, &QPushButton::clicked, &modal, &QDialog::accept);
            bool answered = false;
            QTimer::singleShot(0, &modal, [&] {
                QTest::mouseClick(accept, Qt::LeftButton);
                answered = !modal.isVisible();
                if (!answered) modal.reject();  // so that the test goes on to fail, not hang
            });
            QCOMPARE(modal.exec(), int(QDialog::Accepted));
            QVERIFY(answered);
        }
        QTest::mouseClick(inMain.button, Qt::LeftButton);
        QCOMPARE(inMain.clicks, 1);  // the hold ended: the window takes input again
    }

    void aCloseOfTheMainWindowIsHeldUntilTheHoldEnds()
    {
        QMainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        {
            TInputHold hold(main);
            QVERIFY(!hold.CloseAsked());
            main.windowHandle()->close();  // as the window manager asks it
            QVERIFY(hold.CloseAsked());
            QVERIFY(main.isVisible());
            QCoreApplication::processEvents();
            QVERIFY(main.isVisible());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!main.isVisible(), 10000);  // asked again once the hold has ended
    }
};

QTEST_MAIN(InputHoldTest)
#include "InputHoldTest.moc"
