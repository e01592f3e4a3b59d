#pragma once
// Ground of the window tests of the test run and the test-control dialog: the waits run Qt's event
// loop as in the program, and each test function gets a private program folder and a message
// recorder (answering every box without showing it).

#include <QObject>

#include <memory>

#include "platform/Messages.h"
#include "ui/UQtMainThread.h"
#include "ui/UiFixture.h"

class TDialogTestCase : public QObject {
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
