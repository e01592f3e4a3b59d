#pragma once
// Ground of the set-up dialog tests: a private program folder, a message recorder, the default
// set-up in gTestParam, and the dialog shown, active and opened on a page as an opener would.

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include "core/RecordFields.h"
#include "core/UDataCenter.h"
#include "dialogs/UDlgSetParam.h"
#include "platform/Messages.h"
#include "ui/UiFixture.h"

class TSetParamFixture {
public:
    // Opens on Page from the default set-up, changed first by Adjust when given.
    explicit TSetParamFixture(int page = 0, const std::function<void(TTestParam&)>& adjust = {})
    {
        gTestParam = DefaultTestParam();
        if (adjust) adjust(gTestParam);
        gTestFileName = kNewTestFileName;
        Show(page);
    }

    // A new dialog on Page from what gTestParam holds now, shown; true once it is the active window.
    [[nodiscard]] bool Open(int page)
    {
        Show(page);
        return FActive;
    }
    // Whether the dialog opened last became the active window: a test checks it before it goes on.
    bool Active() const { return FActive; }

    TFrmSetParam& Dialog() { return *FDialog; }
    TMessageRecorder& Messages() { return FRecorder; }
    QString Folder() const { return FFolder.Path(); }

    // The one message shown since the last call, empty when none was; more than one fails the test.
    QString TakeMessage()
    {
        const std::vector<TMessage> shown = FRecorder.Messages();
        FRecorder.Clear();
        if (shown.empty()) return {};
        if (shown.size() > 1) return QStringLiteral("<%1 messages>").arg(shown.size());
        if (shown[0].caption != kMsgCaption) return QStringLiteral("<caption %1>").arg(QString::fromStdString(shown[0].caption));
        return QString::fromStdString(shown[0].text);
    }

    // Replaces the text of Edit as an operator would: select all, then type the new text, Chinese
    // characters coming from the input method as they do.
    static void Type(QWidget* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QString latin;
        const auto flushLatin = [&] {
            QTest::keyClicks(edit, latin);
            latin.clear();
        };
        for (const QChar c : text) {
            if (c.unicode() < 0x80 && c != QLatin1Char('\n')) {
                latin += c;
                continue;
            }
            flushLatin();
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(edit, Qt::Key_Return);
                continue;
            }
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QApplication::sendEvent(edit, &commit);
        }
        flushLatin();
    }

private:
    void Show(int page)
    {
        FDialog = std::make_unique<TFrmSetParam>();
        FDialog->ShowPage(page);
        FDialog->show();
        QApplication::setActiveWindow(FDialog.get());
        FDialog->activateWindow();
        FActive = QTest::qWaitForWindowActive(FDialog.get());
    }

    TUiTestFolder FFolder;
    TMessageRecorder FRecorder;
    std::unique_ptr<TFrmSetParam> FDialog;
    bool FActive = false;
};
