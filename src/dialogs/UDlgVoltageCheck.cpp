/*
 * Runs the voltage calibration dialog. A click sends the calibrate command, arms the receive state
 * machine for its reply and starts a single-shot 100 ms timer that re-arms itself. Each tick moves
 * the meter picture through four drawn frames and checks the shared reply flag gWaitReply. When
 * that flag reaches zero, the shared gCalibrationError chooses the message and the dialog accepts;
 * a closed port ends the wait with the link-lost notice instead. EndBusy puts the button, tip and
 * picture back to idle, and done stops the timer so no tick runs after the dialog has closed.
 */
#include "UDlgVoltageCheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "LinkLostMessage.h"
#include "core/UDataCenter.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "platform/CloseRequest.h"
#include "platform/Messages.h"
#include "ui/UMain.h"

namespace {

const QString kIdleTip = QStringLiteral("注意：请接通分、正电压口！");

// A voltmeter whose needle sweeps across its scale, one position a picture.
QPixmap MeterFrame(int index)
{
    constexpr int kSize = 48;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The centre sits low, at 0.72 of the height, so the upper half-disc and its needle fill the
    // picture.
    const QPointF centre(kSize / 2.0, kSize * 0.72);
    const double radius = kSize * 0.42;
    painter.setPen(QPen(QColor(70, 70, 70), 2));
    painter.setBrush(QColor(250, 248, 235));
    // Qt measures chord angles in sixteenths of a degree, counterclockwise from three o'clock, so
    // 0 to 180*16 draws the upper half of the dial.
    painter.drawChord(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 0, 180 * 16);
    painter.setPen(QPen(QColor(70, 70, 70), 1.5));
    // Seven ticks at 30-degree steps, each running from 78% to 95% of the radius.
    for (int tick = 0; tick <= 6; ++tick) {
        const double angle = M_PI * tick / 6.0;
        const QPointF dir(-std::cos(angle), -std::sin(angle));
        painter.drawLine(centre + dir * radius * 0.78, centre + dir * radius * 0.95);
    }
    // Index 0..3 gives 0.2π, 0.4π, 0.6π and 0.8π. Because the direction is (-cos, -sin), index 0
    // leans to the left and index 3 to the right. For example, index 2 (0.6π) gives (0.31, -0.95),
    // just right of vertical.
    const double angle = M_PI * (0.2 + 0.2 * index);
    painter.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(-std::cos(angle), -std::sin(angle)) * radius * 0.85);
    painter.setBrush(QColor(70, 70, 70));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, 3, 3);
    painter.setPen(QColor(70, 70, 70));
    painter.setFont(QFont(painter.font().family(), 8, QFont::Bold));
    painter.drawText(QRectF(0, centre.y() + 2, kSize, kSize - centre.y() - 2), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("V"));
    return pixmap;
}

}  // namespace

TFrmVoltageCheck::TFrmVoltageCheck(TFrmMain& main, QWidget* parent) : QDialog(parent), FMain(main)
{
    setObjectName(QStringLiteral("FrmVoltageCheck"));
    setWindowTitle(QStringLiteral("电压校准"));
    // All four frames are drawn once here; Timer1Timer picks one as ImageList1[FFrame - 1].
    for (int i = 0; i < 4; ++i) ImageList1[static_cast<std::size_t>(i)] = MeterFrame(i);

    Image1 = new QLabel(this);
    Image1->setFixedSize(48, 48);
    Image1->setPixmap(ImageList1[0]);
    QSizePolicy keepPlace = Image1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);  // the tip stays where it is when the picture comes
    Image1->setSizePolicy(keepPlace);
    Image1->setVisible(false);
    lblTip = new QLabel(kIdleTip, this);
    BtnOk = new QPushButton(QStringLiteral("校准"), this);
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    // Single-shot: only Timer1Timer's waiting branch restarts it, so the ticks stop by themselves
    // once a result or a dropped line ends the wait.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    auto* tip = new QHBoxLayout;
    tip->addWidget(Image1);
    tip->addWidget(lblTip, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(18);
    layout->addLayout(tip);
    layout->addLayout(buttons);
    setMinimumSize(340, 150);
}

void TFrmVoltageCheck::BtnOkClick()
{
    if (FBusy || CloseRequested()) return;  // nothing starts once the program is asked to close
    // Cleared before sending, so an error flag left over from an earlier calibration cannot turn
    // this one's result into a warning.
    gCalibrationError = 0;
    const TByteBuffer frame = CommandFrame(cmdCalibrateVoltage);
    // If the write fails, nothing is armed and the dialog stays idle, ready for another click.
    if (!FMain.Comm().WriteCommData(frame.data(), static_cast<std::uint16_t>(frame.size()))) {
        ShowMessage("发送校准电压命令失败！", kMsgCaption, TMsgIcon::Error);
        return;
    }
    // Armed only after the command went out, and before the timer starts looking at gWaitReply.
    ArmReceiveState(rsVoltageCalib);
    BtnOk->setEnabled(false);
    lblTip->setText(QStringLiteral("正在进行电压校准，请稍候..."));
    Image1->setVisible(true);
    Timer1->start();
    FBusy = true;
}

void TFrmVoltageCheck::Timer1Timer()
{
    // FFrame cycles 1, 2, 3, 4, 1, ...; for example, 4 becomes 1 and shows ImageList1[0]. Since it
    // starts at 1, the first tick shows the second picture.
    FFrame = FFrame >= 4 ? 1 : FFrame + 1;
    Image1->setPixmap(ImageList1[static_cast<std::size_t>(FFrame - 1)]);
    // The reply is checked before the port, so a result that arrived just before the line went
    // down is still reported as a result.
    if (gWaitReply == 0) {
        EndBusy();
        if (gCalibrationError == 1)
            ShowMessage("电源校准有误！", kMsgCaption, TMsgIcon::Warning);
        else
            ShowMessage("电源校准完毕！", kMsgCaption, TMsgIcon::None);
        // accept runs through done, which stops Timer1.
        accept();
    } else if (!FMain.PortOpen()) {
        EndBusy();  // no result will come
        ShowLinkLost("没有收到校准结果，测试仪可能已完成校准，也可能没有。");
    } else {
        Timer1->start();
    }
}

void TFrmVoltageCheck::EndBusy()
{
    BtnOk->setText(QStringLiteral("校准"));
    BtnOk->setEnabled(true);
    lblTip->setText(kIdleTip);
    Image1->setVisible(false);
    FBusy = false;
}

// Every way of closing (accept, reject, the window's close) passes through done, so a pending tick
// can never fire on a closed dialog.
void TFrmVoltageCheck::done(int result)
{
    Timer1->stop();
    QDialog::done(result);
}
