/*
 * Password dialog laid out by fixed geometry. In change mode (FMode 1) it has old, new and confirm
 * rows. SetNewMode moves the new and confirm rows up, hides the old row, shrinks the dialog and
 * switches to set mode (FMode 2). It must be called before the first show, because showEvent picks
 * the focused field from FMode only then. BtnOkClick validates, writes gPassword as GBK and
 * accepts. ActPasswordExecute chooses the mode from whether gPassword is empty.
 */
#include "UDlgPassword.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "USoftKeyboardEdits.h"
#include "core/GbkText.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"

namespace {
constexpr int kWidth = 320;
constexpr int kLabelLeft = 20;
constexpr int kEditLeft = 120;
constexpr int kEditWidth = 180;
constexpr int kRowHeight = 24;
constexpr int kFirstRowTop = 20;
constexpr int kRowStep = 36;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
// Buttons at Top 96 in the set dialog, which ends a margin below them; the change dialog has one row
// more.
constexpr int kSetButtonTop = 96;
// 96 + 28 + 20 = 144 pixels in set mode. Change mode adds one 36-pixel step, giving 180.
constexpr int kSetHeight = kSetButtonTop + kButtonHeight + 20;

// Converts to GBK so that comparing with and storing into gPassword uses the same bytes.
std::string Gbk(const QLineEdit* edit) { return Utf8ToGbk(edit->text().toStdString()); }
}  // namespace

TPasswordForm::TPasswordForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    const auto row = [this](QLabel*& label, QLineEdit*& edit, const char* caption, const char* labelName,
                            const char* editName) {
        label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
        // With the "&" mnemonics in the captions, Alt+O, Alt+N or Alt+C moves focus to the buddy
        // edit.
        label->setBuddy(edit);
    };
    row(lblOld, EdtOld, "原密码(&O)：", "lblOld", "EdtOld");
    row(lblNew, EdtNew, "新密码(&N)：", "lblNew", "EdtNew");
    row(lblConfirm, EdtConfirm, "密码确定(&C)：", "lblConfirm", "EdtConfirm");
    PlaceRow(lblOld, EdtOld, kFirstRowTop);
    PlaceRow(lblNew, EdtNew, kFirstRowTop + kRowStep);
    PlaceRow(lblConfirm, EdtConfirm, kFirstRowTop + 2 * kRowStep);

    BtnOk = new QPushButton(QStringLiteral("确认"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnOk->setDefault(true);
    // In change mode the buttons sit at 96 + 36 = 132, one row lower than in set mode.
    const int buttonTop = kSetButtonTop + kRowStep;
    BtnOk->setGeometry(kEditLeft, buttonTop, kButtonWidth, kButtonHeight);
    // Cancel's right edge meets the edits' right edge: 120 + 180 - 80 = 220.
    BtnCancel->setGeometry(kEditLeft + kEditWidth - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    setFixedSize(kWidth, kSetHeight + kRowStep);

    connect(BtnOk, &QPushButton::clicked, this, &TPasswordForm::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    EdtOld->installEventFilter(this);
    EdtConfirm->installEventFilter(this);
    FollowSoftKeyboard({EdtOld, EdtNew, EdtConfirm}, this);
}

void TPasswordForm::PlaceRow(QLabel* label, QLineEdit* edit, int top)
{
    // The label is 120 - 20 - 4 = 96 pixels wide, leaving a 4-pixel gap before the edit.
    label->setGeometry(kLabelLeft, top, kEditLeft - kLabelLeft - 4, kRowHeight);
    edit->setGeometry(kEditLeft, top, kEditWidth, kRowHeight);
}

void TPasswordForm::SetNewMode()
{
    // The new row takes the old row's top (20), and the confirm row takes 56.
    PlaceRow(lblNew, EdtNew, lblOld->y());
    PlaceRow(lblConfirm, EdtConfirm, lblOld->y() + kRowStep);
    for (QWidget* old : {static_cast<QWidget*>(lblOld), static_cast<QWidget*>(EdtOld)}) {
        // The old row is disabled as well as hidden, so it can take neither focus nor input.
        old->setEnabled(false);
        old->setVisible(false);
    }
    BtnOk->move(BtnOk->x(), kSetButtonTop);
    BtnCancel->move(BtnCancel->x(), kSetButtonTop);
    setFixedSize(kWidth, kSetHeight);
    setWindowTitle(QStringLiteral("设置密码"));
    FMode = 2;
}

void TPasswordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set only on the first show, so re-showing does not move it.
    if (FFirstShow == 0) return;
    FFirstShow = 0;
    (FMode == 1 ? EdtOld : EdtNew)->setFocus();
}

bool TPasswordForm::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Break (the cancel key) in the old or confirm field closes without change, as Esc does.
    if ((watched == EdtOld || watched == EdtConfirm) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Cancel) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPasswordForm::BtnOkClick()
{
    if (FMode == 1 && Gbk(EdtOld) != gPassword) {
        ShowMessage("输入有误！\r\r更改系统密码失败！", kMsgCaption, TMsgIcon::Warning);
        EdtOld->setFocus();
        return;
    }
    // Compares the typed texts before GBK conversion. Two empty texts agree, so an empty password
    // can be stored.
    if (EdtNew->text() != EdtConfirm->text()) {
        ShowMessage("“新密码”与“密码确定”输入不一致！", kMsgCaption, TMsgIcon::Warning);
        EdtNew->setFocus();
        return;
    }
    // In set mode there is no old password to check, so any agreeing pair is stored.
    gPassword = Gbk(EdtNew);
    accept();
}

void ActPasswordExecute(QWidget* owner)
{
    TPasswordForm form(owner);  // centred on its owner, gone when it closes
    if (gPassword.empty()) form.SetNewMode();
    // The result is ignored, because gPassword changes only inside BtnOkClick on acceptance.
    form.exec();
}
