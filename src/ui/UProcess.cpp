#include "UProcess.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

#include "link/DelayMs.h"

namespace {

// An hourglass whose sand runs down a little more in each of the four pictures.
QPixmap HourglassFrame(int index)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 2));
    const QPolygonF glass({QPointF(7, 3), QPointF(25, 3), QPointF(16, 16), QPointF(25, 29), QPointF(7, 29),
                           QPointF(16, 16)});
    painter.drawPolygon(glass);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(210, 160, 40));
    const double top = 3.0 + 3.0 * index;        // sand left in the upper bulb
    const double bottom = 29.0 - 3.0 * index;    // sand heaped in the lower bulb
    const double halfTop = 9.0 * (16.0 - top) / 13.0;
    painter.drawPolygon(QPolygonF({QPointF(16 - halfTop, top), QPointF(16 + halfTop, top), QPointF(16, 16)}));
    const double halfBottom = 9.0 * (bottom - 16.0) / 13.0;
    painter.drawPolygon(QPolygonF({QPointF(16 - halfBottom, bottom), QPointF(16 + halfBottom, bottom),
                                   QPointF(25, 29), QPointF(7, 29)}));
    return pixmap;
}

}  // namespace

TFrmProcess::TFrmProcess(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmProcess"));
    for (int i = 0; i < 4; ++i) FFrames[static_cast<std::size_t>(i)] = HourglassFrame(i);

    // Without a border of its own the window needs a raised edge to stand out from the main window.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setCursor(Qt::WaitCursor);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel, 0, 0);

    auto* layout = new QGridLayout(panel);
    Image1 = new QLabel(panel);
    Image1->setFixedSize(32, 32);
    lblTip = new QLabel(QStringLiteral("系统正在检测数据，请稍候 ..."), panel);
    PBCount = new QProgressBar(panel);
    PBProcess = new QProgressBar(panel);
    for (QProgressBar* bar : {PBCount, PBProcess}) {
        bar->setOrientation(Qt::Vertical);
        bar->setTextVisible(false);
        bar->setFixedWidth(14);
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    BtnCancel = new QPushButton(QStringLiteral("取消"), panel);
    BtnCancel->setCursor(Qt::PointingHandCursor);
    layout->addWidget(Image1, 0, 0, Qt::AlignTop);
    layout->addWidget(lblTip, 0, 1);
    layout->addWidget(PBCount, 0, 2, 2, 1);
    layout->addWidget(PBProcess, 0, 3, 2, 1);
    layout->addWidget(BtnCancel, 1, 1, Qt::AlignRight);
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    ShowFrame(FFrame);
    resize(340, 100);
}

void TFrmProcess::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (FPlaced) return;
    FPlaced = true;
    move(AnchorArea().center() - rect().center());
}

// The callers create the window owned by the application, so without an owner it stands in front of
// the main window, or in the middle of the screen when there is none.
QRect TFrmProcess::AnchorArea() const
{
    if (const QWidget* owner = parentWidget()) return owner->window()->frameGeometry();
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<const QMainWindow*>(top) && top->isVisible()) return top->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void TFrmProcess::SetTip(const QString& tip) { lblTip->setText(tip); }

// Max first, then Min, then Position, so a new range above the old one still ends with its
// position at Min.
static void SetBarRange(QProgressBar* bar, int min, int max)
{
    bar->setMaximum(max);
    bar->setMinimum(min);
    bar->setValue(min);
}

void TFrmProcess::SetCountRange(int min, int max) { SetBarRange(PBCount, min, max); }

void TFrmProcess::SetProgressRange(int min, int max) { SetBarRange(PBProcess, min, max); }

void TFrmProcess::SetPositions(int count, int progress)
{
    PBCount->setValue(count);
    PBProcess->setValue(progress);
}

bool TFrmProcess::Step(int count, int progress)
{
    SetPositions(count, progress);
    show();
    repaint();
    const QPointer<TFrmProcess> self(this);
    DelayMs(10);
    return !self || Cancelled();  // closed during the pause, it may be gone
}

void TFrmProcess::ShowFrame(int frame)
{
    FShownFrame = std::clamp(frame - 1, 0, 3);
    Image1->setPixmap(FFrames[static_cast<std::size_t>(FShownFrame)]);
    Image1->repaint();
}

void TFrmProcess::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        BtnCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmProcess::Timer1Timer()
{
    FFrame = FFrame >= 4 ? 1 : FFrame + 1;
    ShowFrame(FFrame);
}
