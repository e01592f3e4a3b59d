/*
 * A dialog that sets and reads two groups of byte values on the instrument over the serial link of
 * the main form: the display contrast (three values) and the touch-screen calibration (four
 * values). A Set button checks that each edit holds a value from 0 to 255 and sends one command
 * frame. A Read button sends a request, clears that read's reply buffer, arms the receive state
 * machine and starts a 500 ms single-shot poll. The poll restarts itself until enough reply bytes
 * have arrived, then copies them into the edits. If the port closes, both polls stop and one
 * link-lost message is shown.
 */
#include "UDlgSystem.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "LinkLostMessage.h"
#include "core/UDataCenter.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "platform/Messages.h"
#include "platform/SoftKeyboard.h"
#include "ui/UMain.h"

namespace {

// Unlike the set-up pages' helper, this one sets initial text, right alignment and a width of 64
// pixels.
QLineEdit* NewEdit(const char* name, const char* text, QWidget* parent)
{
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(64);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Single-shot, so each 500 ms wait happens only when Poll or StartRead calls start again; polling
// ends simply by not restarting.
QTimer* NewPoll(QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setInterval(500);
    timer->setSingleShot(true);
    return timer;
}

}  // namespace

// FMain is held by reference, so the main form must outlive this dialog.
TFrmSystem::TFrmSystem(TFrmMain& main, QWidget* parent) : QDialog(parent), FMain(main)
{
    setObjectName(QStringLiteral("FrmSystem"));
    setWindowTitle(QStringLiteral("液晶屏设置"));

    auto* contrast = new QGroupBox(QStringLiteral("液晶对比度"), this);
    // These starting values stay in the edits until a read replaces them.
    EdtLedUseData = NewEdit("EdtLedUseData", "150", contrast);
    EdtMinData = NewEdit("EdtMinData", "130", contrast);
    EdtMaxData = NewEdit("EdtMaxData", "180", contrast);
    BtnLedSet = new QPushButton(QStringLiteral("设置"), contrast);
    BtnLedRead = new QPushButton(QStringLiteral("读取"), contrast);
    auto* contrastGrid = new QGridLayout(contrast);
    const char* contrastLabels[] = {"使用值", "最小值", "最大值"};
    QLineEdit* contrastEdits[] = {EdtLedUseData, EdtMinData, EdtMaxData};
    for (int i = 0; i < 3; ++i) {
        contrastGrid->addWidget(new QLabel(QString::fromUtf8(contrastLabels[i]), contrast), 0, i, Qt::AlignCenter);
        contrastGrid->addWidget(contrastEdits[i], 1, i, Qt::AlignCenter);
    }
    contrastGrid->addWidget(BtnLedSet, 0, 3);
    contrastGrid->addWidget(BtnLedRead, 1, 3);

    auto* touch = new QGroupBox(QStringLiteral("触摸屏参数设置"), this);
    EdtSX = NewEdit("EdtSX", "238", touch);
    EdtEx = NewEdit("EdtEx", "18", touch);
    EdtSy = NewEdit("EdtSy", "238", touch);
    EdtEy = NewEdit("EdtEy", "18", touch);
    BtnChuSet = new QPushButton(QStringLiteral("设置"), touch);
    BtnChuRead = new QPushButton(QStringLiteral("读取"), touch);
    auto* touchGrid = new QGridLayout(touch);
    touchGrid->addWidget(new QLabel(QStringLiteral("start"), touch), 0, 1, Qt::AlignCenter);
    touchGrid->addWidget(new QLabel(QStringLiteral("end"), touch), 0, 2, Qt::AlignCenter);
    touchGrid->addWidget(new QLabel(QStringLiteral("x"), touch), 1, 0, Qt::AlignRight);
    touchGrid->addWidget(new QLabel(QStringLiteral("y"), touch), 2, 0, Qt::AlignRight);
    touchGrid->addWidget(EdtSX, 1, 1);
    touchGrid->addWidget(EdtEx, 1, 2);
    touchGrid->addWidget(EdtSy, 2, 1);
    touchGrid->addWidget(EdtEy, 2, 2);
    touchGrid->addWidget(BtnChuSet, 1, 3);
    touchGrid->addWidget(BtnChuRead, 2, 3);
    touchGrid->setColumnStretch(4, 1);

    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(contrast);
    layout->addWidget(touch);
    layout->addLayout(buttons);

    Timer1 = NewPoll(this);
    Timer2 = NewPoll(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    connect(BtnLedSet, &QPushButton::clicked, this, [this] { BtnLedSetClick(); });
    connect(BtnLedRead, &QPushButton::clicked, this, [this] { BtnLedReadClick(); });
    connect(BtnChuSet, &QPushButton::clicked, this, [this] { BtnChuSetClick(); });
    connect(BtnChuRead, &QPushButton::clicked, this, [this] { BtnChuReadClick(); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Each read bundles its request command, receive state, reply buffer, minimum reply size,
    // target edits, poll timer and failure text. Poll copies reply bytes from index 2 onward, one
    // per edit, so 6 bytes cover indexes 2 to 4 for three edits and 7 cover 2 to 5 for four.
    FContrastRead = {cmdGetContrast, rsContrast, &gSwitchReply, 6, {EdtLedUseData, EdtMinData, EdtMaxData}, Timer1,
                     "发送读液晶对比度参数命令失败！"};
    FTouchRead = {cmdGetTouchCalib, rsTouchCalib, &gTouchReply, 7, {EdtSX, EdtEx, EdtSy, EdtEy}, Timer2,
                  "发送读触摸屏参数命令失败！"};

    // The soft keyboard follows the keyboard button for every edit.
    connect(EdtLedUseData, &QLineEdit::textChanged, this, [this] { SetSoftKeyboard(gSoftKeyboard == 1, EdtLedUseData); });
    // These six edits show the soft keyboard on a mouse press, through eventFilter.
    for (QLineEdit* edit : {EdtMinData, EdtMaxData, EdtSX, EdtEx, EdtSy, EdtEy}) edit->installEventFilter(this);
}

bool TFrmSystem::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses are acted on, and the event is still handed to the base class.
    if (event->type() == QEvent::MouseButtonPress) SetSoftKeyboard(gSoftKeyboard == 1, watched);
    return QDialog::eventFilter(watched, event);
}

// Parses each edit as a trimmed decimal number in list order. At the first value that fails to
// parse or lies outside 0 to 255 ("256", "-1" or "abc"), it names that field, focuses and selects
// its text, and returns false, leaving values with the ones read so far.
bool TFrmSystem::ReadBytes(std::initializer_list<TByteEdit> edits, std::vector<std::uint8_t>& values)
{
    values.clear();
    for (const TByteEdit& e : edits) {
        bool ok = false;
        const int value = e.edit->text().trimmed().toInt(&ok, 10);
        // Only a byte reaches the instrument: anything else would arrive as some other number.
        if (!ok || value < 0 || value > 255) {
            ShowMessage(std::string("“") + e.name + "”范围在0~255之间！\r\r请重新输入！", kMsgCaption, TMsgIcon::Information);
            e.edit->setFocus();
            e.edit->selectAll();
            return false;
        }
        values.push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

void TFrmSystem::Send(const std::vector<std::uint8_t>& frame, const char* failure)
{
    // The frame size is cast to 16 bits for WriteCommData; a failed write only shows the given
    // message.
    if (!FMain.Comm().WriteCommData(frame.data(), static_cast<std::uint16_t>(frame.size())))
        ShowMessage(failure, kMsgCaption, TMsgIcon::Error);
}

void TFrmSystem::BtnLedSetClick()
{
    std::vector<std::uint8_t> v;
    if (!ReadBytes({{EdtLedUseData, "使用值"}, {EdtMinData, "最小值"}, {EdtMaxData, "最大值"}}, v)) return;
    // After a successful ReadBytes, v holds exactly the three values, in the order use, minimum,
    // maximum.
    Send(CommandFrame(cmdSetContrast, {v[0], v[1], v[2]}), "液晶对比度设置失败！");
}

void TFrmSystem::BtnChuSetClick()
{
    std::vector<std::uint8_t> v;
    if (!ReadBytes({{EdtSX, "x start"}, {EdtEx, "x end"}, {EdtSy, "y start"}, {EdtEy, "y end"}}, v)) return;
    // The four values go in the order x start, x end, y start, y end.
    Send(CommandFrame(cmdSetTouchCalib, {v[0], v[1], v[2], v[3]}), "触摸屏参数设置失败！");
}

void TFrmSystem::BtnLedReadClick() { StartRead(FContrastRead); }

void TFrmSystem::BtnChuReadClick() { StartRead(FTouchRead); }

void TFrmSystem::Timer1Timer() { Poll(FContrastRead); }

void TFrmSystem::Timer2Timer() { Poll(FTouchRead); }

void TFrmSystem::StartRead(const TRead& read)
{
    // The reply is cleared and the receive state armed only after the request is written; a failed
    // write leaves both untouched and starts no poll.
    const TByteBuffer frame = CommandFrame(static_cast<TCommand>(read.command));
    if (!FMain.Comm().WriteCommData(frame.data(), static_cast<std::uint16_t>(frame.size()))) {
        ShowMessage(read.failure, kMsgCaption, TMsgIcon::Error);
        return;
    }
    read.reply->clear();
    ArmReceiveState(read.state);
    read.poll->start();
}

void TFrmSystem::Poll(const TRead& read)
{
    // With a complete reply, each edit gets its byte as a decimal number and the timer is not
    // restarted. A short reply with the port still open is checked again 500 ms later, with no
    // limit on the number of tries.
    if (read.reply->size() >= read.replySize) {
        for (std::size_t i = 0; i < read.edits.size(); ++i) read.edits[i]->setText(QString::number((*read.reply)[2 + i]));
    } else if (FMain.PortOpen()) {
        read.poll->start();
    } else {
        // A line gone down brings no reply to either read: both polls end, and it is said once.
        Timer1->stop();
        Timer2->stop();
        ShowLinkLost("参数没有读到，框中仍是原来的数值。");
    }
}
