#pragma once
// Ground of window tests that talk to the instrument: the waits run Qt's event loop as in the
// program, and each test function gets a private program folder and a message recorder (answering
// every box without showing it). A test class derives from it and adds its own private slots.

#include <QObject>

#include <memory>

#include "UiFixture.h"
#include "platform/Messages.h"
#include "ui/UQtMainThread.h"

class TWindowTestCase : public QObject {
    Q_OBJECT
protected:
    TQtMainThread mainThread;
    std::unique_ptr<TUiTestFolder> folder;
    std::unique_ptr<TMessageRecorder> recorder;

private slots:
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }
    void init()
    {
        folder = std::make_unique<TUiTestFolder>();
        recorder = std::make_unique<TMessageRecorder>();
    }
    void cleanup()
    {
        recorder.reset();
        folder.reset();
    }
};
