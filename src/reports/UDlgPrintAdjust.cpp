/*
 * Dialog that edits the two global printer offsets, giLRAdjust and giTopAdjust. The constructor
 * fills the edits from the globals. OK checks Edtz and then Edth with TakeOffset, storing each as
 * soon as it passes, and accepts only when both pass. If Edth is refused and the dialog is then
 * cancelled, the Edtz value already stored stays. Cancel and Esc reject without storing anything
 * more.
 */
#include "UDlgPrintAdjust.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include "UReportCells.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"

namespace {

// The inclusive upper bound of the range 0 to 50.
constexpr int kMaxOffset = 50;

// The edit's text without characters below 33 at either end, as a decimal number with an optional
// sign; nothing when it is not one.
std::optional<int> OffsetOf(const QString& text)
{
    const QString number = TrimControls(text);
    const bool signedNumber = !number.isEmpty() && (number[0] == u'+' || number[0] == u'-');
    // An empty text or a lone sign is not a number.
    if (number.size() == (signedNumber ? 1 : 0)) return std::nullopt;
    // Only ASCII digits may follow the sign, so inner spaces or a decimal point make the text
    // fail.
    for (qsizetype i = signedNumber ? 1 : 0; i < number.size(); ++i)
        if (number[i] < u'0' || number[i] > u'9') return std::nullopt;
    bool ok = false;
    // ok is false when the digits overflow an int, e.g. "99999999999".
    const int value = number.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Stores the edit's value in Target when it is an offset; else says so and gives the edit the focus.
bool TakeOffset(QLineEdit* edit, std::int32_t& target, const char* message)
{
    const std::optional<int> value = OffsetOf(edit->text());
    // "-3" parses but is below 0, and "51" is above the bound; both get the message and the focus,
    // and the target is left unchanged.
    if (!value || *value < 0 || *value > kMaxOffset) {
        ShowMessage(message, kMsgCaption, TMsgIcon::Information);
        edit->setFocus();
        return false;
    }
    target = *value;
    return true;
}

}  // namespace

TFrmPrintAdjust::TFrmPrintAdjust(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmPrintAdjust"));
    setWindowTitle(QStringLiteral("打印机偏移量设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(256, 193);

    Label1 = new QLabel(QStringLiteral("纵向："), this);
    Label1->setGeometry(40, 35, 60, 17);
    Edtz = new QLineEdit(this);
    Edtz->setObjectName(QStringLiteral("Edtz"));
    Edtz->setGeometry(100, 32, 110, 23);
    Label2 = new QLabel(QStringLiteral("横向："), this);
    Label2->setGeometry(40, 83, 60, 17);
    Edth = new QLineEdit(this);
    Edth->setObjectName(QStringLiteral("Edth"));
    Edth->setGeometry(100, 80, 110, 23);
    BtnTest = new QPushButton(QStringLiteral("OK"), this);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnTest->setGeometry(40, 140, 75, 27);
    BtnTest->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(140, 140, 75, 27);
    for (QPushButton* button : {BtnTest, BtnCancel}) button->setCursor(Qt::PointingHandCursor);
    connect(BtnTest, &QPushButton::clicked, this, &TFrmPrintAdjust::BtnTestClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc presses it too
    FormCreate();
}

void TFrmPrintAdjust::FormCreate()
{
    // Edtz is the portrait offset and shows giLRAdjust; Edth shows giTopAdjust.
    Edtz->setText(QString::number(giLRAdjust));
    Edth->setText(QString::number(giTopAdjust));
}

void TFrmPrintAdjust::BtnTestClick()
{
    if (!TakeOffset(Edtz, giLRAdjust, "“纵向”范围在0~50之间！\r\r请重新输入！")) return;
    if (!TakeOffset(Edth, giTopAdjust, "“横向”范围在0~50之间！\r\r请重新输入！")) return;
    accept();
}
