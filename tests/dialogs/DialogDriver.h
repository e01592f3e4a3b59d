#pragma once
// Acts on the windows of a conversation while it runs: the conversation holds the main thread in its
// own waits and modal loops, so the test's steps run from a timer that fires inside every one of
// them. Each step waits for its condition and then acts once, in the order given. A step's action
// may itself start a wait; the following steps still run inside it. A check failing in an action
// drops the steps left and ends the conversation's waits: the test function then looks at
// QTest::currentTestFailed() once the call that started the conversation has returned.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

#include "QtChecks.h"

class TDialogDriver : public QObject {
public:
    TDialogDriver()
    {
        FTimer.setInterval(2);
        connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start();
    }

    TDialogDriver& When(std::function<bool()> condition, std::function<void()> action)
    {
        FSteps.push_back({std::move(condition), std::move(action)});
        return *this;
    }
    bool Finished() const { return FSteps.empty(); }

    // The top-level window of type T that shows now (a modal dialog, the progress window).
    template <class T>
    static T* Showing()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) return window;
        return nullptr;
    }

private:
    void Poll()
    {
        if (FSteps.empty() || !FSteps.front().condition()) return;
        const std::function<void()> action = std::move(FSteps.front().action);
        FSteps.pop_front();
        action();
        if (QTest::currentTestFailed()) {
            FSteps.clear();
            EndWaitsAfterFailure();
        }
    }

    struct TStep {
        std::function<bool()> condition;
        std::function<void()> action;
    };
    std::deque<TStep> FSteps;
    QTimer FTimer;
};
