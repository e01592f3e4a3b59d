// The main thread's work queue on Qt's event loop: items posted from a worker run on the main
// thread, in order, both in the idle loop and inside a nested wait.
#include <QTest>
#include <QThread>

#include <thread>
#include <vector>

#include "link/DelayMs.h"
#include "ui/UQtMainThread.h"

class QtMainThreadTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;

private slots:
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void workerItemsRunOnTheMainThreadInOrder()
    {
        std::vector<int> ran;
        bool allOnMain = true;
        std::thread worker([&] {
            for (int i = 0; i < 200; ++i)
                MainThread().Post([&, i] {
                    ran.push_back(i);
                    allOnMain = allOnMain && QThread::currentThread() == qApp->thread();
                });
        });
        worker.join();
        for (int step = 0; step < 100 && ran.size() < 200; ++step) DelayMs(10);
        QCOMPARE(ran.size(), std::size_t{200});
        for (int i = 0; i < 200; ++i) QCOMPARE(ran[static_cast<std::size_t>(i)], i);
        QVERIFY(allOnMain);
    }

    void anItemMayWaitInsideItself()
    {
        std::vector<int> ran;
        MainThread().Post([&] {
            ran.push_back(1);
            for (int step = 0; step < 100 && ran.size() < 2; ++step) DelayMs(10);  // nested wait
            ran.push_back(3);
        });
        MainThread().Post([&] { ran.push_back(2); });
        for (int step = 0; step < 100 && ran.size() < 3; ++step) DelayMs(10);
        QCOMPARE(ran, (std::vector<int>{1, 2, 3}));
    }
};

QTEST_MAIN(QtMainThreadTest)
#include "QtMainThreadTest.moc"
