/*
 * Runs the breaker test dialog. It shows twelve break lamps and the current settings from the
 * shared gTestParam, switches the source, starts or stops a run, and opens the set-up page for a
 * double-clicked field. Every exchange goes over FFrm's serial link through the shared receive
 * globals: a sender arms gRxState and gWaitReply, then either blocks in a step loop (the
 * break-state query) or polls with a single-shot timer (run progress). FRefreshing, FRunning,
 * FSourceOff and FClosing decide which exchange may start, and done stops the timers and any run
 * before closing.
 */
#include "UTest.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "ALed.h"
#include "BreakStates.h"
#include "LinkLostMessage.h"
#include "ReplyWait.h"
#include "core/GbkText.h"
#include "core/UDataCenter.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "platform/CloseRequest.h"
#include "platform/Messages.h"
#include "ui/UMain.h"

// The lamp colours for a closed, an open and an unknown break; the legend built in
// CreateBreakGroup uses the same three.
const QColor TFrmTest::kClosedColor(0xFF, 0x00, 0x00);
const QColor TFrmTest::kOpenColor(0xC0, 0xC0, 0xC0);
const QColor TFrmTest::kUnknownColor(0xFF, 0xB0, 0x00);

namespace {

// Caps the number of WaitReplyStep calls in one break-state query; how long each step lasts is up
// to WaitReplyStep.
constexpr int kBreakStateSteps = 12000;

const char* const kUnknownHint = "断口状态未知：没有收到仪器完整的断口状态。请按“刷新”重新检测。";

// Passed to TellLinkLost: the first is used when a refresh found the line down, the second when a
// run's poll did.
const char* const kKeptOnLinkLost = "断口指示灯保持联机中断前的状态，试验设置没有改变。";
const char* const kKeptOfRun = "框中是联机中断前收到的最后进度；测试仪上的试验是否仍在进行，无法得知。";

void PlainSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void ShowError(const char* text) { ShowMessage(text, kMsgCaption, TMsgIcon::Error); }

QString Number(const char* pattern, int value) { return QString::fromUtf8(pattern).arg(value); }

QString OperationText(std::uint8_t mode)
{
    // Modes 0 to 3 have their own names; any higher value shows the last name.
    switch (mode) {
    case 0: return QStringLiteral("合闸");
    case 1: return QStringLiteral("分闸");
    case 2: return QStringLiteral("合分");
    case 3: return QStringLiteral("分合");
    default: return QStringLiteral("分合分");
    }
}

// Callers pass 0..11. The letter is index / 4 and the number is index % 4 + 1; for example, 6
// gives "B3" and 11 gives "C4".
QString BreakName(int index) { return QString(QLatin1Char("ABC"[index / 4])) + QString::number(index % 4 + 1); }

// The source pictures: a power symbol, dark while the source is off, lit while it is on.
QPixmap SourcePicture(bool on)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    painter.setBrush(on ? QColor(0xFF, 0xD8, 0x30) : QColor(0x70, 0x70, 0x70));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.setPen(QPen(on ? QColor(0xC0, 0x20, 0x00) : QColor(0xE0, 0xE0, 0xE0), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(9, 9, 14, 14), 120 * 16, 300 * 16);
    painter.drawLine(QPointF(16, 7), QPointF(16, 16));
    return pixmap;
}

// Read-only, so a setting is changed only through a double click that opens the set-up dialog.
QLineEdit* DisplayEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(140);
    return edit;
}

QLabel* NamedLabel(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

// With no parent the dialog is a window of its own. Both groups are built before the connects
// below because BtnRefresh and BtnStart are created inside them.
TFrmTest::TFrmTest(TFrmMain& frm) : QDialog(nullptr), FFrm(frm)
{
    setObjectName(QStringLiteral("FrmTest"));
    setWindowTitle(QStringLiteral("断路器测试"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateBreakGroup());
    layout->addWidget(CreateSettingsGroup());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnTest = new QPushButton(QStringLiteral("测试"), this);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton* button : {BtnTest, BtnCancel}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(88);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // The dialog follows its layout's size, so it grows or shrinks as ShowSettings relabels and
    // hides rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto timer = [this](const char* name, int interval) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        // All three timers are single-shot; each handler decides whether to restart its own timer.
        t->setSingleShot(true);
        return t;
    };
    Timer1 = timer("Timer1", 500);
    TimerTest = timer("TimerTest", 1000);
    TimerFH = timer("TimerFH", 500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(TimerTest, &QTimer::timeout, this, [this] { TimerTestTimer(); });
    connect(TimerFH, &QTimer::timeout, this, [this] { TimerFHTimer(); });
    connect(BtnRefresh, &QPushButton::clicked, this, [this] { QueryBreakStates(); });
    connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
    connect(BtnTest, &QPushButton::clicked, this, [this] { BtnTestClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TFrmTest::CreateBreakGroup()
{
    auto* group = new QGroupBox(QStringLiteral("开关状态"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(10);
    static const char* const ledNames[12] = {"hhA1", "hhA2", "hhA3", "hhA4", "hhB1", "hhB2",
                                             "hhB3", "hhB4", "hhC1", "hhc2", "hhc3", "hhc4"};
    for (int index = 0; index < 12; ++index) {
        auto* led = new ThhALed(group);
        led->setObjectName(QString::fromLatin1(ledNames[index]));
        led->SetTrueColor(kClosedColor);
        led->SetBordered(false);
        led->SetInterval(0);
        auto* label = new QLabel(BreakName(index), group);
        label->setObjectName(QStringLiteral("lbl") + BreakName(index));
        // Rows hold the letters A, B and C, and each break takes a lamp column and a label column.
        // For example, index 5 (B2) goes to row 1, columns 2 and 3.
        const int row = index / 4;
        const int column = 2 * (index % 4);
        grid->addWidget(led, row, column, Qt::AlignRight);
        grid->addWidget(label, row, column + 1);
        LedList[static_cast<std::size_t>(index)] = led;
        LabelList[static_cast<std::size_t>(index)] = label;
    }
    BtnRefresh = new QPushButton(QStringLiteral("刷新"), group);
    BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    BtnRefresh->setAutoDefault(false);
    // The refresh button spans the three lamp rows in column 8; the legend takes row 3 and the
    // hint takes row 4.
    grid->addWidget(BtnRefresh, 0, 8, 3, 1, Qt::AlignVCenter);
    grid->setColumnStretch(8, 1);

    // What the three looks mean, so that an amber lamp is never read as an open break.
    auto* legend = new QHBoxLayout;
    const std::pair<QColor, const char*> looks[] = {{kClosedColor, "合"}, {kOpenColor, "分"}, {kUnknownColor, "未知"}};
    for (const auto& [color, text] : looks) {
        auto* lamp = new ThhALed(group);
        lamp->SetBordered(false);
        lamp->SetInterval(0);
        lamp->SetTrueColor(color);
        // Legend lamps are lit permanently so that each one shows its colour.
        lamp->SetValue(true);
        legend->addWidget(lamp);
        legend->addWidget(new QLabel(QString::fromUtf8(text), group));
        legend->addSpacing(8);
    }
    legend->addStretch();
    grid->addLayout(legend, 3, 0, 1, 9);
    lblUnknownHint = new QLabel(QString::fromUtf8(kUnknownHint), group);
    lblUnknownHint->setObjectName(QStringLiteral("lblUnknownHint"));
    lblUnknownHint->setWordWrap(true);
    lblUnknownHint->setStyleSheet(QStringLiteral("color: #A05000;"));
    // Hidden until ShowBreakStates finds a break whose state is unknown.
    lblUnknownHint->hide();
    grid->addWidget(lblUnknownHint, 4, 0, 1, 9);
    return group;
}

QWidget* TFrmTest::CreateSettingsGroup()
{
    auto* group = new QGroupBox(QStringLiteral("当前主要设置参数"), this);
    // Kept so that ShowRefreshing can grey the whole settings block while a query runs.
    FSettingsGroup = group;
    auto* grid = new QGridLayout(group);
    // These first texts are replaced by ShowSettings according to the test mode.
    Label1 = NamedLabel("Label1", "试验类型：", group);
    lblActMode = NamedLabel("lblActMode", "测量时间：", group);
    lblVoltageOffset = NamedLabel("lblVoltageOffset", "开关型号：", group);
    lblTimeOffset = NamedLabel("lblTimeOffset", "测速断口：", group);
    lblCloseOpenCtrl = NamedLabel("lblCloseOpenCtrl", "合分操作", group);
    Label6 = NamedLabel("Label6", "电源操控：", group);
    EdtTestMode = DisplayEdit("EdtTestMode", group);
    EdtM1AutoMode = DisplayEdit("EdtM1AutoMode", group);
    EdtVoltageOffset = DisplayEdit("EdtVoltageOffset", group);
    EdtM1TimeOffset = DisplayEdit("EdtM1TimeOffset", group);
    EdtCloseOpenCtrl = DisplayEdit("EdtCloseOpenCtrl", group);
    EdtSourceCtrl = DisplayEdit("EdtSourceCtrl", group);
    EdtSourceCtrl->setReadOnly(false);  // as the form has it; what is typed there changes nothing
    const std::pair<QLabel*, QLineEdit*> rows[] = {
        {Label1, EdtTestMode},           {lblActMode, EdtM1AutoMode},       {lblVoltageOffset, EdtVoltageOffset},
        {lblTimeOffset, EdtM1TimeOffset}, {lblCloseOpenCtrl, EdtCloseOpenCtrl}, {Label6, EdtSourceCtrl},
    };
    int row = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // Each edit's double click reaches eventFilter, which hands it to EditDblClick.
        edit->installEventFilter(this);
        edit->setToolTip(QStringLiteral("双击修改设置"));
        ++row;
    }
    Image1 = new QLabel(group);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(SourcePicture(false));
    Image2 = new QLabel(group);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Image1 (dark) and Image2 (lit) share a place; ShowSettings and the source handlers show only
    // one of them at a time, following FSourceOff.
    Image2->setPixmap(SourcePicture(true));
    Image2->hide();
    BtnStart = new QPushButton(QStringLiteral("开启"), group);
    BtnStart->setObjectName(QStringLiteral("BtnStart"));
    BtnStart->setAutoDefault(false);
    auto* source = new QHBoxLayout;
    source->addWidget(Image1);
    source->addWidget(Image2);
    source->addWidget(BtnStart);
    source->addStretch();
    // After the loop, row - 1 is the last row (5), so the source controls sit beside
    // EdtSourceCtrl.
    grid->addLayout(source, row - 1, 2);
    grid->setColumnStretch(1, 1);
    return group;
}

bool TFrmTest::eventFilter(QObject* watched, QEvent* event)
{
    // A greyed edit still shows its double click to this filter; it opens nothing.
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->isEnabled()) {
            EditDblClick(edit);
            // Returning true consumes the double click, so the edit does not handle it as well.
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

void TFrmTest::ShowBreakStates()
{
    // Both flags are worked out afresh on each call. ShowSettings and TimerFHTimer read them to
    // decide whether to ask about the operation.
    FAnyClosed = 0;
    FStatesKnown = true;
    for (int k = 1; k <= 12; ++k) {
        ThhALed* led = LedList[static_cast<std::size_t>(k - 1)];
        QLabel* label = LabelList[static_cast<std::size_t>(k - 1)];
        const TBreakLook look = BreakLook(gTestParam, gChanState, k);
        const QString hint = look == TBreakLook::Unknown ? QString::fromUtf8(kUnknownHint) : QString();
        switch (look) {
        // A disabled break keeps whatever colour it had; the lamp is switched off below and its
        // label greyed.
        case TBreakLook::Disabled: break;
        case TBreakLook::Closed:
            led->SetTrueColor(kClosedColor);
            FAnyClosed = 1;
            break;
        case TBreakLook::Open: led->SetTrueColor(kOpenColor); break;
        case TBreakLook::Unknown:
            led->SetTrueColor(kUnknownColor);
            FStatesKnown = false;
            break;
        }
        label->setEnabled(look != TBreakLook::Disabled);
        led->setToolTip(hint);
        label->setToolTip(hint);
        led->SetValue(look != TBreakLook::Disabled);
    }
    lblUnknownHint->setVisible(!FStatesKnown);
}

void TFrmTest::ShowSettings()
{
    ShowBreakStates();
    const TTestParam& p = gTestParam;
    // Only modes 1, 2 and 3 relabel the rows; any other mode leaves the texts as they were.
    switch (p.iTestMode) {
    case 1: {
        // In manual mode the step and interval fields show the manual text instead of numbers.
        const bool automatic = p.iM1AutoMode != 0;
        EdtTestMode->setText(QStringLiteral("低电压动作"));
        lblActMode->setText(QStringLiteral("动作方式"));
        EdtM1AutoMode->setText(automatic ? QStringLiteral("自动") : QStringLiteral("人工"));
        lblVoltageOffset->setText(QStringLiteral("升压幅度"));
        EdtVoltageOffset->setText(automatic ? Number("%1 V", p.iM1VoltageOffSet) : QStringLiteral("人工"));
        lblTimeOffset->setText(QStringLiteral("间隔时间"));
        EdtM1TimeOffset->setText(automatic ? Number("%1 秒", p.iM1TimeOffSet) : QStringLiteral("人工"));
        EdtSourceCtrl->setText(Number("%1 V", p.iIniVoltage));
        lblCloseOpenCtrl->setText(QStringLiteral("合分操作"));
        break;
    }
    case 2:
        EdtTestMode->setText(QStringLiteral("机械寿命测试"));
        lblActMode->setText(QStringLiteral("合分间隔："));
        EdtM1AutoMode->setText(Number("%1 S", p.iM2TimeOffSet));
        lblVoltageOffset->setText(QStringLiteral("试验次数："));
        EdtVoltageOffset->setText(Number("%1 次", p.iM2TestNum));
        lblTimeOffset->setText(QStringLiteral("完成次数："));
        // Cleared here; Timer1Timer fills it with the count from the run's notices.
        EdtM1TimeOffset->clear();
        EdtSourceCtrl->setText(Number("%1 V", p.iSourceShow));
        break;
    case 3:
        EdtTestMode->setText(QStringLiteral("时间--速度"));
        lblActMode->setText(QStringLiteral("测量时间："));
        // The time is held in tenths; for example, 25 shows "2.5 S".
        EdtM1AutoMode->setText(QString::asprintf("%.1f S", p.iM3TestTime / 10.0));
        lblVoltageOffset->setText(QStringLiteral("开关型号："));
        EdtVoltageOffset->setText(QString::fromStdString(GbkToUtf8(p.strSpeedFile)));
        lblTimeOffset->setText(QStringLiteral("测速断口："));
        // Entries 0..11 name a break, 12 shows its own label, and higher values leave the field
        // blank.
        EdtM1TimeOffset->setText(p.iM3TestEntry < 12   ? BreakName(p.iM3TestEntry)
                                 : p.iM3TestEntry == 12 ? QStringLiteral("固有")
                                                        : QString());
        // Source modes other than 1..3 leave the previous text in place.
        if (p.iSourceMode == 1) EdtSourceCtrl->setText(Number("%1 V", p.iSourceShow));
        if (p.iSourceMode == 2) EdtSourceCtrl->setText(QStringLiteral("外电源主控"));
        if (p.iSourceMode == 3) EdtSourceCtrl->setText(QStringLiteral("外同步采样"));
        break;
    default: break;
    }
    EdtCloseOpenCtrl->setText(OperationText(p.iOperateMode));

    // Only modes 1 and 3 show the operation row. The question itself is asked 500 ms later by
    // TimerFHTimer, which checks the mode and FStatesKnown again; ShowRefreshing stops it while a
    // query runs.
    if (p.iTestMode == 1 || p.iTestMode == 3) {
        lblCloseOpenCtrl->show();
        EdtCloseOpenCtrl->show();
        // Breaks that contradict the operation suggest the other one; an unknown state suggests nothing.
        const bool contradicts = (FAnyClosed == 1 && p.iOperateMode == 0) || (FAnyClosed == 0 && p.iOperateMode == 1);
        // A changed operation could not be sent over a line that is down.
        if (FStatesKnown && contradicts && !FClosing && !LineDown()) TimerFH->start();
    } else if (p.iTestMode == 2) {
        lblCloseOpenCtrl->hide();
        EdtCloseOpenCtrl->hide();
    }

    // Only source mode 1 has the on/off button. While the source is off (FSourceOff 1), the dark
    // picture shows and Test is greyed.
    if (p.iSourceMode == 1) {
        BtnStart->show();
        Image1->setVisible(FSourceOff == 1);
        Image2->setVisible(FSourceOff != 1);
        BtnTest->setEnabled(FSourceOff != 1);
    } else if (p.iSourceMode == 2 || p.iSourceMode == 3) {
        Image1->hide();
        Image2->hide();
        BtnStart->hide();
        BtnTest->setEnabled(true);
    }
}

void TFrmTest::QueryBreakStates()
{
    // The lamps' states from before the query, put back below if the query learns nothing.
    const TByteBuffer lastStates = gChanState;
    // Captured before the query, so the link-lost notice at the end comes only if this query saw
    // the line go down.
    const bool linked = !LineDown();
    // A dialog that closes meanwhile, a line that went down, or a run's stop that took the line for
    // its own notice ends the wait: the reply can no longer come.
    const auto over = [this] { return LineDown() || FClosing || gRxState != rsBreakState; };
    ShowRefreshing(true);
    try {
        const TByteBuffer query = CommandFrame(cmdGetBreakState);
        // If the send fails, the error is shown and the loop below still runs until over() or the
        // step cap ends it.
        if (!SendCommand(query.data(), query.size())) ShowError("检测断口状态失败！");
        gRxCount = 0;
        gChanState.clear();
        gRxState = rsBreakState;
        gWaitReply = 1;
        // The loop ends when the reply clears gWaitReply, when over() holds, or after
        // kBreakStateSteps steps.
        for (int step = 0; step < kBreakStateSteps && gWaitReply == 1 && !over(); ++step) WaitReplyStep(over);
    } catch (const std::exception&) {
        // The lamps show what came.
    }
    // It counts as a reply only if the receive state was still the break-state one when gWaitReply
    // cleared.
    const bool replied = gRxState == rsBreakState && gWaitReply == 0;
    if (!replied && over()) gChanState = lastStates;  // nothing new was learnt: the lamps stay as they were
    // The query took the line from a run still going: its notices are taken again, and the last one
    // taken stays for the poll.
    if (FRunning == 1 && gRxState == rsBreakState) ArmReceiveState(RunProgressState());
    ShowRefreshing(false);
    // Redraws the lamps from gChanState and may start the operation question.
    ShowSettings();
    if (linked && LineDown() && !FClosing) TellLinkLost(kKeptOnLinkLost);
}

// One conversation at a time: while the break states are asked, neither the source, the set-up nor a
// second query can start, and the test button may only stop a run.
void TFrmTest::ShowRefreshing(bool refreshing)
{
    FRefreshing = refreshing;
    BtnRefresh->setEnabled(!refreshing);
    FSettingsGroup->setEnabled(!refreshing);
    if (refreshing) {
        TimerFH->stop();  // the operation question waits for the fresh states
        // Test's enabled state is saved before ShowRunState may grey it, and put back when the
        // refresh ends.
        FTestWasEnabled = BtnTest->isEnabled();
        ShowRunState();
    } else {
        BtnTest->setEnabled(FTestWasEnabled);
    }
}

void TFrmTest::BtnStartClick()
{
    PlainSleep(1000);
    // FSourceOff 1 means the source is off, so this click turns it on and sends 1; otherwise it
    // sends 0.
    const bool switchOn = FSourceOff == 1;
    if (switchOn && CloseRequested()) return;  // a signal during the pause: the program closes
    const TByteBuffer frame = CommandFrame(cmdSourcePower, {static_cast<std::uint8_t>(switchOn ? 1 : 0)});
    if (!SendCommand(frame.data(), frame.size())) {
        ShowError("设置电源失败！");
        return;
    }
    if (switchOn) {
        Image2->show();
        Image1->hide();
        // The button shows "(2)" at once, then FCountdown 1 drives the timer. After 1 s it shows
        // "(1)" and the count drops to 0; after another 1 s the plain text returns and the dialog
        // is enabled again.
        FCountdown = 2;
        BtnTest->setText(QStringLiteral("测试(%1)").arg(FCountdown));
        FCountdown = 1;
        TimerTest->start();
        setEnabled(false);  // nothing to press until the source has settled
        if (gTestParam.iTestMode == 1) EdtSourceCtrl->setText(Number("%1 V", gTestParam.iIniVoltage));
    } else {
        Image2->hide();
        Image1->show();
        BtnTest->setEnabled(false);
    }
    // The state flips only after a successful send, so a failed send leaves the button and
    // pictures as they were.
    ToggleSource();
}

void TFrmTest::TimerTestTimer()
{
    TimerTest->stop();
    // Each tick with FCountdown above zero shows the number, counts down and re-arms; the tick
    // that finds zero ends the countdown.
    if (FCountdown > 0) {
        BtnTest->setText(QStringLiteral("测试(%1)").arg(FCountdown));
        --FCountdown;
        TimerTest->start();
        return;
    }
    BtnTest->setText(QStringLiteral("测试"));
    BtnTest->setEnabled(true);
    setEnabled(true);
}

void TFrmTest::BtnTestClick()
{
    const std::uint8_t kind = gTestParam.iTestMode;
    // Not running: a start is sent. Mode 1 in automatic and mode 2 then poll for progress, mode 3
    // closes the dialog with accept, and mode 1 in manual sends the start and nothing more.
    if (FRunning == 0) {
        PlainSleep(100);
        if (CloseRequested()) return;
        const TByteBuffer start = CommandFrame(cmdStartTest);
        if (!SendCommand(start.data(), start.size())) {
            ShowError("发送立即测试命令失败！");
            return;
        }
        if (kind == 1 && gTestParam.iM1AutoMode != 0) {
            ArmProgress(rsLowVoltProgress);
            ToggleRunning();
            Timer1->start();
        } else if (kind == 2) {
            ArmProgress(rsLifeProgress);
            ToggleRunning();
            EdtM1TimeOffset->clear();
            Timer1->start();
        } else if (kind == 3) {
            accept();
        }
        return;
    }
    // Only modes 1 and 2 have a run that can be stopped.
    if (kind != 1 && kind != 2) return;
    PlainSleep(100);
    const TByteBuffer stop = CommandFrame(kind == 1 ? cmdStopLowVoltRun : cmdStopLifeRun);
    if (!SendCommand(stop.data(), stop.size())) {
        ShowError(kind == 1 ? "发送低电压动作终止命令失败！" : "发送机械操控终止命令失败！");
        return;
    }
    // After the stop, the poll keeps running with FRunning at 0. It waits for the closing notice,
    // which resets the source button.
    ArmProgress(RunProgressState());
    ToggleRunning();
    Timer1->start();
}

void TFrmTest::Timer1Timer()
{
    Timer1->stop();
    if (LineDown()) {  // no more notices can come, and no stop can be sent
        ResetTestButton();
        if (!FRefreshing) TellLinkLost(kKeptOfRun);  // else the refresh says it when its wait ends
        return;
    }
    const std::uint8_t kind = gTestParam.iTestMode;
    const std::int32_t code = gProgressCode;
    bool goOn = true;
    // Mode 1: code 'c' updates the value and keeps polling; 'd' also resets the test button; both
    // 'd' and 'b' reset the source button and end the poll.
    if (kind == 1 && (code == 'c' || code == 'd' || code == 'b')) {
        EdtSourceCtrl->setText(Number("%1 V", gProgressValue));
        if (code == 'd') ResetTestButton();
        if (code != 'c') {
            ResetSourceButton();
            goOn = false;
        }
    } else if (kind == 2 && (code == 'P' || code == 'Q' || code == 'S')) {
        EdtM1TimeOffset->setText(Number("%1 次", gProgressValue));
        if (code == 'Q') ResetTestButton();
        if (code != 'P') {
            ResetSourceButton();
            goOn = false;
        }
    }
    if (goOn) Timer1->start();
}

void TFrmTest::TimerFHTimer()
{
    TimerFH->stop();
    const std::uint8_t kind = gTestParam.iTestMode;
    // The states may have changed since the timer started, so the mode and FStatesKnown are
    // checked again.
    if ((kind != 1 && kind != 3) || !FStatesKnown) return;
    std::uint8_t& mode = gTestParam.iOperateMode;
    bool changed = false;
    // The question comes only for mode 0 or 1 that contradicts the lamps. A "yes" flips the mode;
    // a "no" leaves it, and the same question can come again on the next ShowSettings.
    if (FAnyClosed == 1 && mode == 0) {
        if (ShowMessage("是否做分闸操作！", kMsgCaption, TMsgIcon::Information, TMsgButtons::YesNo) == TMsgResult::Yes) {
            mode = 1;
            changed = true;
        }
    } else if (FAnyClosed == 0 && mode == 1) {
        if (ShowMessage("是否做合闸操作！", kMsgCaption, TMsgIcon::Information, TMsgButtons::YesNo) == TMsgResult::Yes) {
            mode = 0;
            changed = true;
        }
    }
    ShowOperation();
    // The parameters are sent only when the operator changed the mode.
    if (changed) SendParamFrame();
}

void TFrmTest::EditDblClick(QLineEdit* edit)
{
    const std::uint8_t kind = gTestParam.iTestMode;
    // The set-up page depends on the field and the test mode; -1 opens nothing, as for the count
    // field in mode 2.
    int page = -1;
    if (edit == EdtTestMode) page = kind == 2 || kind == 3 ? 3 : 6;
    else if (edit == EdtM1AutoMode) page = kind == 1 ? 6 : kind == 2 ? 3 : 1;
    else if (edit == EdtVoltageOffset) page = kind == 1 ? 6 : kind == 2 ? 3 : 2;
    else if (edit == EdtM1TimeOffset) page = kind == 1 ? 6 : kind == 2 ? -1 : 2;
    else if (edit == EdtCloseOpenCtrl) page = 3;
    else if (edit == EdtSourceCtrl) page = 4;
    if (page < 0) return;
    FFrm.ShowSetUpDialog(page);
    ShowSettings();
    // The parameters are sent after every set-up dialog, whether or not anything was changed.
    SendParamFrame();
}

void TFrmTest::done(int result)
{
    // Set first, so that a query's over() and ShowSettings' operation question both see that the
    // dialog is closing.
    FClosing = true;
    Timer1->stop();
    TimerTest->stop();
    TimerFH->stop();
    // A run still going is stopped only while the line is up; FRunning is cleared either way.
    if (FRunning == 1 && !LineDown()) {
        const std::uint8_t kind = gTestParam.iTestMode;
        if (kind == 1 || kind == 2) {
            PlainSleep(100);
            const TByteBuffer stop = CommandFrame(kind == 1 ? cmdStopLowVoltRun : cmdStopLifeRun);
            if (!SendCommand(stop.data(), stop.size()))
                ShowError(kind == 1 ? "发送低电压动作终止命令失败！" : "发送机械操控终止命令失败！");
        }
    }
    FRunning = 0;
    QDialog::done(result);
}

void TFrmTest::SendParamFrame()
{
    // The same 100 ms pause that comes before the other sends in this dialog.
    PlainSleep(100);
    TParamFrame frame;
    BuildParamFrame(frame);
    if (!SendCommand(frame.data(), frame.size())) ShowError("发送参数失败！");
}

void TFrmTest::ToggleRunning()
{
    // FRunning only ever holds 0 or 1, so 1 - FRunning swaps them.
    FRunning = static_cast<std::uint8_t>(1 - FRunning);
    ShowRunState();
}

void TFrmTest::ShowRunState()
{
    BtnTest->setText(FRunning == 1 ? QStringLiteral("终止") : QStringLiteral("测试"));
    // While the break states are asked the button may only stop a run, never start anything.
    if (FRefreshing && FRunning == 0) BtnTest->setEnabled(false);
}

void TFrmTest::ToggleSource()
{
    FSourceOff = static_cast<std::uint8_t>(1 - FSourceOff);
    BtnStart->setText(FSourceOff == 1 ? QStringLiteral("开启") : QStringLiteral("关闭"));
}

void TFrmTest::ResetTestButton()
{
    FRunning = 0;
    ShowRunState();
}

void TFrmTest::ResetSourceButton()
{
    FSourceOff = 1;
    BtnStart->setText(QStringLiteral("开启"));
    Image2->hide();
    Image1->show();
}

void TFrmTest::ShowOperation()
{
    EdtCloseOpenCtrl->setText(OperationText(gTestParam.iOperateMode));
    lblCloseOpenCtrl->show();
    EdtCloseOpenCtrl->show();
}

void TFrmTest::ArmProgress(std::uint8_t state)
{
    // gProgressCode is cleared, so Timer1Timer keeps polling until a notice after this point sets
    // a code.
    gRxCount = 0;
    gProgressCode = 0;
    gProgressValue = 0;
    gRxState = state;
    gWaitReply = 1;
}

// The refresh and the run's poll may both find the line down: the operator is told once.
void TFrmTest::TellLinkLost(const char* kept)
{
    if (FLinkLostTold) return;
    FLinkLostTold = true;
    ShowLinkLost(kept);
}

std::uint8_t TFrmTest::RunProgressState() const
{
    // Mode 1 has its own progress state; every other mode uses the life-run state.
    return gTestParam.iTestMode == 1 ? rsLowVoltProgress : rsLifeProgress;
}

bool TFrmTest::SendCommand(const std::uint8_t* bytes, std::size_t length)
{
    return FFrm.Comm().WriteCommData(bytes, static_cast<std::uint16_t>(length));
}

// The line counts as down whenever the main window's port is closed.
bool TFrmTest::LineDown() const { return !FFrm.PortOpen(); }
