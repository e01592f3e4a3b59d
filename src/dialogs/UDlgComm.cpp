/*
 * Offers the port names from SerialPortChoices and a fixed list of rates. Both boxes are editable,
 * so any device path or rate can be typed, and they start from gCommPort and gCommRate. OK
 * validates the rate, writes both globals and has the main window open the port again before the
 * dialog closes. Cancel leaves the settings untouched.
 */
#include "UDlgComm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "PortChoices.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "ui/UMain.h"

TFrmComm::TFrmComm(TFrmMain& main, QWidget* parent, const QString& devFolder) : QDialog(parent), FMain(main)
{
    setObjectName(QStringLiteral("FrmComm"));
    setWindowTitle(QStringLiteral("通讯设置"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // NoInsert keeps typed text out of the lists. Only currentText at the moment OK is pressed
    // counts.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(170);
    for (const std::string& port : SerialPortChoices(devFolder.toStdString())) ComboBox1->addItem(QString::fromStdString(port));
    // setEditText shows the saved port even when it is none of the listed names.
    ComboBox1->setEditText(QString::fromStdString(gCommPort));

    cbrate = new QComboBox(this);
    cbrate->setEditable(true);
    cbrate->setInsertPolicy(QComboBox::NoInsert);
    for (const char* rate : {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "43000", "56000", "57600",
                             "115200", "256000"})
        cbrate->addItem(QString::fromLatin1(rate));
    cbrate->setEditText(QString::number(gCommRate));

    BtnTest = new QPushButton(QStringLiteral("确定"), this);
    BtnTest->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(BtnTest, &QPushButton::clicked, this, [this] { BtnTestClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("串    口："), ComboBox1);
    form->addRow(QStringLiteral("波特率："), cbrate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnTest);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 14);
    layout->setSpacing(16);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TFrmComm::BtnTestClick()
{
    bool ok = false;
    // A trimmed decimal integer is required: " 9600 " passes, while "9600.5" or "96k" leave ok
    // false.
    const int rate = cbrate->currentText().trimmed().toInt(&ok, 10);
    // A rate that is no number changes nothing: the link in use stays as it is.
    if (!ok || rate <= 0) {
        ShowMessage("“波特率”应为正整数！\r\r请重新输入！", kMsgCaption, TMsgIcon::Information);
        cbrate->setFocus();
        return;
    }
    // The port text is taken as typed without checking. Whether it opens shows only in OpenComm's
    // outcome.
    gCommPort = ComboBox1->currentText().trimmed().toStdString();
    gCommRate = rate;
    FMain.OpenComm();  // the status panel, and the error box when the port cannot be opened
    // The dialog closes whether or not the port opened; the new port and rate stay in the settings
    // either way.
    accept();
}
