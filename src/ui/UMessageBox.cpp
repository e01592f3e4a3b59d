#include "UMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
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

TMsgResult Answer(int button)
{
    switch (button) {
    case QMessageBox::Yes: return TMsgResult::Yes;
    case QMessageBox::No: return TMsgResult::No;
    case QMessageBox::Cancel: return TMsgResult::Cancel;
    default: return TMsgResult::Ok;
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

}  // namespace

void InstallMessageBoxHandler()
{
    SetMessageHandler([](const TMessage& message) {
        QMessageBox box(BoxIcon(message.icon), QString::fromStdString(message.caption), BoxText(message.text),
                        BoxButtons(message.buttons), QApplication::activeWindow());
        SetChineseButtonTexts(box);
        // Closing the box without a button counts as its last (safest) answer.
        if (message.buttons == TMsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);
        return Answer(box.exec());
    });
}

void AnswerMessagesOnStandardError()
{
    SetMessageHandler([](const TMessage& message) {
        std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), BoxText(message.text).toUtf8().constData());
        switch (message.buttons) {
        case TMsgButtons::Ok: return TMsgResult::Ok;
        case TMsgButtons::OkCancel:
        case TMsgButtons::YesNoCancel: return TMsgResult::Cancel;
        case TMsgButtons::YesNo: return TMsgResult::No;
        }
        return TMsgResult::Ok;
    });
}
