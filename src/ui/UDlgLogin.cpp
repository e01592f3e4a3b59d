/*
 * Unlock dialog that alternates two lock pictures every second and compares the typed password,
 * converted to GBK, with the one given by SetPassword. Wrong entries count up in FTries: up to
 * FRetries it warns and asks again, and after that it reports the user as illegal and rejects.
 * CheckLogin builds the dialog on the stack, chooses the password, centres it and reports whether
 * it was not rejected. Timer1 runs from construction until done stops it.
 */
#include "UDlgLogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ULockPictures.h"
#include "USoftKeyboardEdits.h"
#include "core/GbkText.h"
#include "core/Password.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"

namespace {
constexpr const char* kLoginCaption = "口令验证";
}  // namespace

TLoginDlg::TLoginDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LoginDlg"));
    setWindowTitle(QStringLiteral("系统解锁"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTip1 = new QLabel(QStringLiteral("本控制系统已加锁。"), this);
    Label1 = new QLabel(QStringLiteral("请输入密码："), this);
    Image1 = new QLabel(this);
    Image2 = new QLabel(this);
    EdtPass = new QLineEdit(this);
    BtnOk = new QPushButton(QStringLiteral("确认"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    Timer1 = new QTimer(this);
    for (auto [widget, name] : {std::pair<QObject*, const char*>{lblTip1, "lblTip1"}, {Label1, "Label1"},
                                {Image1, "Image1"}, {Image2, "Image2"}, {EdtPass, "EdtPass"}, {BtnOk, "BtnOk"},
                                {BtnCancel, "BtnCancel"}, {Timer1, "Timer1"}})
        widget->setObjectName(QString::fromLatin1(name));

    Image1->setPixmap(LockPicture(true, devicePixelRatioF()));
    Image2->setPixmap(LockPicture(false, devicePixelRatioF()));
    // Both pictures share one grid cell and one size, so toggling their visibility swaps them in
    // place.
    for (QLabel* image : {Image1, Image2}) image->setFixedSize(kLockPictureSize, kLockPictureSize);
    EdtPass->setEchoMode(QLineEdit::Password);
    EdtPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    EdtPass->setMinimumWidth(200);
    BtnOk->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(16);
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(Image2, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTip1, 0, 1);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(EdtPass, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowMinimumHeight(3, 40);
    // The size is fixed from the layout's hint, so this must follow the layout being filled.
    setFixedSize(sizeHint());

    connect(BtnOk, &QPushButton::clicked, this, &TLoginDlg::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &QTimer::timeout, this, &TLoginDlg::Timer1Timer);
    EdtPass->installEventFilter(this);
    FollowSoftKeyboard({EdtPass}, this);

    // Starting state matches Timer1Timer: FBlink 0 with Image2 shown. The first tick then shows
    // Image1.
    EdtPass->clear();
    FBlink = 0;
    Image1->setVisible(false);
    Image2->setVisible(true);
    Timer1->start(1000);
}

void TLoginDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EdtPass->setFocus();
}

bool TLoginDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Break (the cancel key) in the password field cancels, as Esc does anywhere in the dialog.
    if (watched == EdtPass && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Cancel) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLoginDlg::done(int result)
{
    // Stopping the timer here covers every way out (OK, Cancel, Esc, Ctrl+Break, the close
    // button), so no tick fires after the dialog ends.
    Timer1->stop();
    QDialog::done(result);
}

void TLoginDlg::Timer1Timer()
{
    // Flips between 0 and 1 on each tick.
    FBlink = static_cast<std::uint8_t>(1 - FBlink);
    Image1->setVisible(FBlink == 1);
    Image2->setVisible(FBlink == 0);
}

void TLoginDlg::BtnOkClick()
{
    // The typed text goes to GBK because FPassword holds GBK bytes, and the comparison is an exact
    // byte match.
    if (Utf8ToGbk(EdtPass->text().toStdString()) == FPassword) {
        accept();
        return;
    }
    ++FTries;
    // With FRetries 2, the first wrong try (FTries 1) and the second (2) ask again, and the third
    // (3) rejects.
    if (FTries <= FRetries) {
        ShowMessage("您输入的密码是错误的！\r\r请重新输入！", kLoginCaption, TMsgIcon::Warning);
        EdtPass->clear();
        EdtPass->setFocus();
        return;
    }
    ShowMessage("您是非法用户！", kLoginCaption, TMsgIcon::Warning);
    reject();
}

bool CheckLogin(QWidget* centre)
{
    // The dialog has no parent and lives only on this stack frame.
    TLoginDlg dialog;  // owned by nobody, gone when it closes
    dialog.SetPassword(gPassword.empty() ? std::string(kDefaultPassword) : gPassword);
    // rect() already has the size fixed in the constructor, so the dialog's centre lands on
    // Centre's frame centre.
    if (centre) dialog.move(centre->frameGeometry().center() - dialog.rect().center());
    return dialog.exec() != QDialog::Rejected;
}
