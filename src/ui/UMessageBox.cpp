#include "UMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include <cstdio>

#include "platform/Messages.h"

namespace {

QMessageBox::Icon BoxIcon(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::None: return QMessageBox::NoIcon;
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::Error: return QMessageBox::Critical;
    case TMsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok: return QMessageBox::Ok;
    case TMsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case TMsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case TMsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer that does nothing on the operator's behalf: No, Cancel, else OK.
TMsgResult SafeAnswer(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok: return TMsgResult::Ok;
    case TMsgButtons::OkCancel:
    case TMsgButtons::YesNoCancel: return TMsgResult::Cancel;
    case TMsgButtons::YesNo: return TMsgResult::No;
    }
    return TMsgResult::Ok;
}

// A box the program closed itself (rejected: no button) gets the safe answer.
TMsgResult Answer(int button, TMsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return TMsgResult::Ok;
    case QMessageBox::Yes: return TMsgResult::Yes;
    case QMessageBox::No: return TMsgResult::No;
    case QMessageBox::Cancel: return TMsgResult::Cancel;
    default: return SafeAnswer(buttons);
    }
}

// The texts break lines with CR (and CR LF) as the instrument's PC side always did.
QString BoxText(const std::string& text)
{
    QString result = QString::fromStdString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// The operator's Windows answered in Chinese; Qt's own captions would be English here.
void SetChineseButtonTexts(QMessageBox& box)
{
    static const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是(&Y)"}, {QMessageBox::No, "否(&N)"}};
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(caption));
}

// A Yes/No question has no Cancel: neither Esc nor the window's close answers it, only its buttons
// do, and its title bar offers no close button. Other boxes keep Qt's Esc (Cancel, or their only
// button).
class TMessageBox : public QMessageBox {
public:
    TMessageBox(const TMessage& message, QWidget* parent)
        : QMessageBox(BoxIcon(message.icon), QString::fromStdString(message.caption), BoxText(message.text),
                      BoxButtons(message.buttons), parent),
          FQuestion(message.buttons == TMsgButtons::YesNo)
    {
        if (FQuestion) setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (FQuestion && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (FQuestion) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    const bool FQuestion;
};

}  // namespace

void InstallMessageBoxHandler()
{
    SetMessageHandler([](const TMessage& message) {
        TMessageBox box(message, QApplication::activeWindow());
        SetChineseButtonTexts(box);
        return Answer(box.exec(), message.buttons);
    });
}

void AnswerMessagesOnStandardError()
{
    SetMessageHandler([](const TMessage& message) {
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), BoxText(message.text).toUtf8().constData());
        return SafeAnswer(message.buttons);
    });
}
