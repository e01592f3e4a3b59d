#pragma once
// While a wait of the program's own runs its event loop, the windows keep painting and answering, but
// the operator's input reaches only the wait's own progress window (and a window the program opens
// modally meanwhile): no click, key or wheel starts another command in the main window or any other. A close of the main window asked meanwhile (its
// close button, 系统退出) is held: CloseAsked() says so, so that the wait can give up as its Cancel
// would, and the window is asked to close again once the hold has ended, the normal close with its
// question outside the wait.

#include <QObject>
#include <QPointer>

class QWidget;

class TInputHold : public QObject {
public:
    explicit TInputHold(QWidget& mainWindow);
    ~TInputHold() override;
    TInputHold(const TInputHold&) = delete;
    TInputHold& operator=(const TInputHold&) = delete;

    // Input to Window (the progress window) passes.
    void Admit(QWidget* window) { FAdmitted = window; }
    bool CloseAsked() const { return FCloseAsked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> FMainWindow;
    QPointer<QWidget> FAdmitted;
    bool FCloseAsked = false;
};
