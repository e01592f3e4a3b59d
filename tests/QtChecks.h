#pragma once
// Checks that stop the test function from the code it calls. Qt Test's checks return from the function
// they are written in, so in a helper or a lambda they end only that, and the test function would go
// on with what the check was there to stop. Hence:
// - a helper checks with the macros below, which record the failure as Qt Test's own do and return
//   false, and every call writes QVERIFY(Helper(...));
// - code that the event loop runs while the program waits (a timer, the driver of a modal dialog) is
//   wrapped in EndingWaitsOnFailure: a check failing there ends the program's waits, and the
//   test function looks at QTest::currentTestFailed() as soon as its call has returned.

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <utility>

#define VERIFY_OR_FALSE(statement) \
    do { \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__)) return false; \
    } while (false)

#define VERIFY2_OR_FALSE(statement, description) \
    do { \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, static_cast<const char*>(description), __FILE__, \
                            __LINE__)) \
            return false; \
    } while (false)

#define COMPARE_OR_FALSE(actual, expected) \
    do { \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) return false; \
    } while (false)

// As QTRY_VERIFY and QTRY_COMPARE: the event loop runs until the check holds, five seconds at most.
#define TRY_VERIFY_OR_FALSE(statement) \
    do { \
        if (!QTest::qWaitFor([&] { return static_cast<bool>(statement); }, 5000)) VERIFY_OR_FALSE(statement); \
    } while (false)

#define TRY_COMPARE_OR_FALSE(actual, expected) \
    do { \
        if (!QTest::qWaitFor([&] { return (actual) == (expected); }, 5000)) COMPARE_OR_FALSE(actual, expected); \
    } while (false)

// After a check failed in code the event loop ran, the waits of the program end so that the test
// function gets control back: every few milliseconds the modal window on top, or when there is none
// every dialog on screen, is closed (a dialog rejected, any other window sent Esc, which is Cancel in
// the progress window) for as long as the failure stands, that is until the next test function.
inline void EndWaitsAfterFailure()
{
    static QPointer<QTimer> ender;
    if (!ender) {
        ender = new QTimer(QCoreApplication::instance());
        QObject::connect(ender, &QTimer::timeout, ender, [] {
            if (!QTest::currentTestFailed()) {
                ender->stop();
                return;
            }
            QList<QPointer<QWidget>> windows;
            if (QWidget* modal = QApplication::activeModalWidget())
                windows << modal;
            else
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->isVisible() && window->windowType() == Qt::Dialog) windows << window;
            for (const QPointer<QWidget>& window : windows) {
                if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                    dialog->reject();
                else if (window)
                    QTest::keyClick(window, Qt::Key_Escape);
            }
        });
    }
    ender->start(5);
}

// Action as the event loop runs it during a wait of the program: a check failing inside ends the wait.
template <class Action>
auto EndingWaitsOnFailure(Action action)
{
    return [action = std::move(action)](auto&&... arguments) mutable {
        action(std::forward<decltype(arguments)>(arguments)...);
        if (QTest::currentTestFailed()) EndWaitsAfterFailure();
    };
}
