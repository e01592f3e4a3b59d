#include "UQtMainThread.h"

#include <QCoreApplication>
#include <QTimer>

TQtMainThread::TQtMainThread() = default;

TQtMainThread::~TQtMainThread() = default;

void TQtMainThread::Post(TMainThreadWork work)
{
    QMetaObject::invokeMethod(&FReceiver, std::move(work), Qt::QueuedConnection);
}

void TQtMainThread::ProcessPending(std::chrono::milliseconds maxWait)
{
    if (maxWait.count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Sleeps in the event loop until something arrives; the timer bounds the sleep.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWait);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
