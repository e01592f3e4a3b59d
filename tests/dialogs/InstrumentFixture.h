#pragma once
// The instrument dialogs' test bench: the stand-in instrument on a pseudo-terminal, the main window
// linked to it in a private program folder, the lock passed, and messages recorded instead of shown.
// Helpers act in the middle of a conversation that a dialog is waiting on, and wait on conditions.

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InstrumentSession.h"
#include "QtChecks.h"
#include "link/DelayMs.h"
#include "platform/Messages.h"
#include "ui/UMain.h"
#include "ui/UiFixture.h"

class TInstrumentBench {
public:
    explicit TInstrumentBench(TSessionOptions options = {})
    {
        options.instrument.calibrationTime = std::chrono::milliseconds(0);
        sim = std::make_unique<TInstrumentSession>(std::move(options));
        sim->Start();
        TUiTestFolder::UsePort(QString::fromStdString(sim->DevicePath()));
        frm = std::make_unique<TFrmMain>();
        frm->InstallLoginCheck([this] { return loginPasses; });
    }
    ~TInstrumentBench()
    {
        frm.reset();
        sim.reset();
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const TMessage& message : recorder.Messages()) texts.push_back(message.text);
        return texts;
    }

    TUiTestFolder folder;  // first: the program's folder for the window's settings
    TMessageRecorder recorder;
    std::unique_ptr<TInstrumentSession> sim;
    std::unique_ptr<TFrmMain> frm;
    bool loginPasses = true;
};

// Runs Action once, from the event loop, as soon as Condition holds: lets a test act while a dialog
// waits in its own loop (a press of Cancel while a reply is held, say). A check failing in Action
// ends the dialog's waits (the test function looks at QTest::currentTestFailed() after its call).
// The watch may be deleted before it fired.
inline QTimer* WhenTrue(std::function<bool()> condition, std::function<void()> action)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, condition = std::move(condition), action = EndingWaitsOnFailure(std::move(action))]() mutable {
        if (!condition()) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
    return timer;
}

// Waits with the event loop running until Condition holds; the limit only keeps a broken link from
// hanging the test.
inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = 60000)
{
    const std::uint32_t start = TickCount();
    while (!condition()) {
        if (TickCount() - start > static_cast<std::uint32_t>(limitMs)) return false;
        DelayMs(5);
    }
    return true;
}

// The modal dialog of type T the next action opens, handed to Act once it is up.
template <class T>
QTimer* WhenDialogOpens(std::function<void(T&)> act)
{
    return WhenTrue([] { return qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr; },
             [act = std::move(act)] { act(*qobject_cast<T*>(QApplication::activeModalWidget())); });
}
