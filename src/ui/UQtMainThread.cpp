#include "UQtMainThread.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

TQtMainThread::TQtMainThread() = default;

TQtMainThread::~TQtMainThread() = default;

void TQtMainThread::Post(TMainThreadWork work)
{
    QMetaObject::invokeMethod(&FReceiver, std::move(work), Qt::QueuedConnection);
}

void TQtMainThread::ProcessPending(std::chrono::milliseconds maxWait)
{
    ++FPumpDepth;
    const auto leave = qScopeGuard([this] { --FPumpDepth; });
    // Queued calls are sent directly as well: inside a wait that itself runs from a queued call, the
    // event loop's own source of posted events does not run again.
    QCoreApplication::sendPostedEvents();
    if (maxWait.count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Sleeps in the event loop until something arrives; the timer bounds the sleep.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWait);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}
