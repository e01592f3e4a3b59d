/*
 * Builds the main window in a fixed order: actions from one table, then menus, the tool bar, a
 * three-page stack (hex dump, chart, result table), the status panel and the serial link, and
 * finally loads the settings. Other modules install command handlers, the set-up dialog and the
 * login check. RefreshCommandActions enables an action only once its handler is present, and
 * RunCommand asks the login check first for guarded commands. Test state lives in globals such as
 * gDataValid, gDataSaved and the byte buffers, which the save, chart and table code share. Closing
 * offers to keep the test unless the close is unattended, then drains pending writes before
 * stopping the port.
 */
#include "UMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "UAbout.h"
#include "UChartPanel.h"
#include "UCursorReadOut.h"
#include "UHexPage.h"
#include "UResultTable.h"
#include "UStatusPanel.h"
#include "UWindowPlacement.h"
#include "analysis/ResultDisplay.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Settings.h"
#include "core/UDataCenter.h"
#include "link/SerialComm.h"
#include "platform/SoftKeyboard.h"
#include "platform/shell/ShellOpen.h"

// Points at the one main window while it exists. The destructor resets it only when it still
// points here.
TFrmMain* FrmMain = nullptr;

namespace {

// These values are stack indices, so they must follow the addWidget order in CreatePages.
enum TNotebookPage { kPageDefault = 0, kPagePara = 1, kPageDataTable = 2 };

// The desktop calculators we know to start, first found wins.
QString FindCalculator()
{
    // Each name is looked up on the executable search path. When none is found, the result is an
    // empty string, which leaves ActCalculate disabled.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

// The instrument's settings and the printer offsets are behind the lock.
bool IsGuarded(TMainCommand command)
{
    // RunCommand runs these only when FCheckLogin returns true. RefreshCommandActions keeps them
    // disabled while no login check is installed.
    return command == TMainCommand::Led || command == TMainCommand::VoltageCheck || command == TMainCommand::Comm ||
           command == TMainCommand::PrintAdjust;
}

// Some standard pictures exist only small (16 pixels, or narrower than high): an icon never grows a
// pixmap, so such a tool button would draw its picture smaller than the others, and the style sets the
// label right under the picture it drew. Such an icon also gets its largest pixmap scaled into Size,
// centred on a clear square of that size.
QIcon WithPixmapOfSize(const QIcon& icon, const QSize& size)
{
    // Null icons, and icons that already yield a pixmap of exactly Size, come back unchanged.
    if (icon.isNull() || icon.actualSize(size) == size) return icon;
    // Asking for 1024 square fetches the largest pixmap the icon holds, which is then scaled with
    // its aspect kept. For a 24 by 24 bar, a 16 by 16 picture becomes 24 by 24, and a 12 by 16 one
    // becomes 18 by 24, drawn 3 pixels in from the left.
    const QPixmap scaled = icon.pixmap(icon.actualSize(QSize(1024, 1024))).scaled(size, Qt::KeepAspectRatio,
                                                                                   Qt::SmoothTransformation);
    QPixmap square(size);
    square.fill(Qt::transparent);
    QPainter(&square).drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    QIcon sized = icon;
    // The original pixmaps stay in the icon. The added square of exactly Size is the one chosen at
    // the tool bar's size.
    sized.addPixmap(square);
    return sized;
}

// Runs a modal dialog built from the request. It returns an empty string when the dialog is
// cancelled or no file is selected.
QString DefaultChooseFile(QWidget* parent, const TFileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog asks nothing about an existing file, so deciding whether it may be replaced
        // is left to the caller.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent)
{
    FrmMain = this;
    setObjectName(QStringLiteral("FrmMain"));
    setMinimumSize(800, 600);
    // Without a primary screen, the window keeps Qt's default size and position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setMaximumSize(screen->size());
        // The frame is not known before the window manager has drawn it: a title bar's height will do.
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        // Aims for a 1024 by 720 client area, no smaller than the minimum size, centred in the
        // available area. The margins stand in for the frame drawn around it.
        const TWindowPlacement placement = CentredPlacement(screen->availableGeometry(), QSize(1024, 720), minimumSize(),
                                                            QMargins(border, titleBar + border, border, border));
        resize(placement.clientSize);
        move(placement.frameTopLeft);
    }
    // A replaceable hook. By default it shows a file dialog parented to this window.
    FChooseFile = [this](const TFileDialogRequest& request) { return DefaultChooseFile(this, request); };

    // Actions must exist before the menus and tool bar take them, and the pages before FormCreate
    // clears and arranges them. CreateComm runs before FormCreate, which opens the port.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePages();
    FStatusPanel = new TStatusPanel(this);
    // Parented to this window, so no pointer to it is kept.
    new TStatusHints(this, FStatusPanel);
    CreateComm();
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    // Stops the port and saves the program state while the child widgets still exist.
    FormDestroy();
    if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::CreateActions()
{
    struct TActionDef {
        // A pointer to the member to fill, so one table both creates each action and stores it in
        // its field.
        QAction* TFrmMain::*member;
        const char* name;
        const char* caption;
        const char* hint;
        int icon;  // a QStyle::StandardPixmap, or kNoIcon
    };
    constexpr int kNoIcon = -1;
    static const TActionDef defs[] = {
        {&TFrmMain::ActNew, "ActNew", "新建", "新测试", QStyle::SP_FileIcon},
        {&TFrmMain::ActOpen, "ActOpen", "打开...", "打开测试数据文件", QStyle::SP_DialogOpenButton},
        {&TFrmMain::ActSave, "ActSave", "保存...", "保存测试数据文件", QStyle::SP_DialogSaveButton},
        {&TFrmMain::ActSaveAs, "ActSaveAs", "另存...", "保存测试数据至另一文件", kNoIcon},
        {&TFrmMain::ActPageSet, "ActPageSet", "页面设置...", "打印页面设置", kNoIcon},
        {&TFrmMain::ActPrintView, "ActPrintView", "打印预览...", "预览测试报告", QStyle::SP_FileDialogContentsView},
        {&TFrmMain::ActPrint, "ActPrint", "打印", "打印测试报告", QStyle::SP_DriveFDIcon},
        {&TFrmMain::ActExportWord, "ActExportWord", "Word格式...", "导出为Word形式", kNoIcon},
        {&TFrmMain::ActExportExcel, "ActExportExcel", "Excel格式...", "导出为Excel形式", kNoIcon},
        {&TFrmMain::ActExportTxt, "ActExportTxt", "文本格式...", "导出为文本形式", kNoIcon},
        {&TFrmMain::ActUpTestRecord, "ActUpTestRecord", "上传测试记录...", "", kNoIcon},
        {&TFrmMain::ActUpSwitchType, "ActUpSwitchType", "上传开关型号...", "", kNoIcon},
        {&TFrmMain::ActDownSwitchType, "ActDownSwitchType", "下传开关型号...", "", kNoIcon},
        {&TFrmMain::ActDeleteSwitchType, "ActDeleteSwitchType", "删除开关型号...", "", kNoIcon},
        {&TFrmMain::ActExit, "ActExit", "系统退出", "", kNoIcon},
        {&TFrmMain::ActUserInfo, "ActUserInfo", "用户信息", "", QStyle::SP_FileDialogDetailedView},
        {&TFrmMain::ActTestMode, "ActTestMode", "测量模式", "", kNoIcon},
        {&TFrmMain::ActVoltageMode, "ActVoltageMode", "测速选型", "", kNoIcon},
        {&TFrmMain::ActCloseOpen, "ActCloseOpen", "合分操作", "", kNoIcon},
        {&TFrmMain::ActSourceCtrl, "ActSourceCtrl", "电源操控", "", kNoIcon},
        {&TFrmMain::ActTrigCtrl, "ActTrigCtrl", "同步触发", "", kNoIcon},
        {&TFrmMain::ActVoltage, "ActVoltage", "动作电压", "", kNoIcon},
        {&TFrmMain::ActParamDisplay, "ActParamDisplay", "参数显示", "", kNoIcon},
        {&TFrmMain::ActTest, "ActTest", "测试...", "测试", QStyle::SP_MediaPlay},
        {&TFrmMain::ActPara, "ActPara", "波形图", "显示波形图", QStyle::SP_ComputerIcon},
        {&TFrmMain::ActDataTable, "ActDataTable", "数据表", "显示数据表", QStyle::SP_FileDialogListView},
        {&TFrmMain::ActCoordinate, "ActCoordinate", "栅格线", "曲线图栅格线", QStyle::SP_TitleBarNormalButton},
        {&TFrmMain::ActKeyBoard, "ActKeyBoard", "软键盘...", "打开软键盘", QStyle::SP_DesktopIcon},
        {&TFrmMain::ActLed, "ActLed", "液晶屏设置(&S)...", "液晶屏设置", kNoIcon},
        {&TFrmMain::ActVoltageCheck, "ActVoltageCheck", "电压校准(&V)...", "电压校准", kNoIcon},
        {&TFrmMain::ActComm, "ActComm", "通讯设置(&C)...", "通讯设置", kNoIcon},
        {&TFrmMain::ActPrintAdjust, "ActPrintAdjust", "偏移量(&A)...", "打印机偏移量设置。", kNoIcon},
        {&TFrmMain::ActPassword, "ActPassword", "密码保护(&P)...", "密码保护", kNoIcon},
        {&TFrmMain::ActHelp, "ActHelp", "帮助", "显示帮助", kNoIcon},
        {&TFrmMain::ActAbout, "ActAbout", "关于...", "", kNoIcon},
        {&TFrmMain::ActCalculate, "ActCalculate", "计算器...", "打开计算器", QStyle::SP_DialogApplyButton},
    };
    for (const TActionDef& def : defs) {
        const QString caption = QString::fromUtf8(def.caption);
        const QString hint = QString::fromUtf8(def.hint);
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(def.name));
        // With an empty hint, the tooltip falls back to the caption and the status tip stays
        // empty.
        action->setToolTip(hint.isEmpty() ? caption : hint);
        action->setStatusTip(hint);
        if (def.icon != kNoIcon) action->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(def.icon)));
        // Stores the action in the member the table names.
        this->*def.member = action;
    }

    // The two page actions are kept as a pair by ActParaExecute and ActDataTableExecute. The grid
    // and keyboard actions are plain toggles.
    for (QAction* toggle : {ActPara, ActDataTable, ActCoordinate, ActKeyBoard}) toggle->setCheckable(true);

    // Each installable command's action. RefreshCommandActions and UpdateFileActions enable these
    // actions from this map.
    FCommandActions = {
        {TMainCommand::PageSet, ActPageSet},
        {TMainCommand::PrintView, ActPrintView},
        {TMainCommand::Print, ActPrint},
        {TMainCommand::ExportWord, ActExportWord},
        {TMainCommand::ExportExcel, ActExportExcel},
        {TMainCommand::ExportTxt, ActExportTxt},
        {TMainCommand::UpTestRecord, ActUpTestRecord},
        {TMainCommand::UpSwitchType, ActUpSwitchType},
        {TMainCommand::DownSwitchType, ActDownSwitchType},
        {TMainCommand::DeleteSwitchType, ActDeleteSwitchType},
        {TMainCommand::Test, ActTest},
        {TMainCommand::Led, ActLed},
        {TMainCommand::VoltageCheck, ActVoltageCheck},
        {TMainCommand::Comm, ActComm},
        {TMainCommand::PrintAdjust, ActPrintAdjust},
        {TMainCommand::Password, ActPassword},
    };
    for (const auto& [command, action] : FCommandActions) {
        // UpTestRecord goes through ActUpTestRecordExecute, which clears the test in memory before
        // calling its handler.
        if (command == TMainCommand::UpTestRecord) continue;
        // The init-capture copies the command's value into the lambda.
        connect(action, &QAction::triggered, this, [this, command = command] { RunCommand(command); });
    }
    connect(ActUpTestRecord, &QAction::triggered, this, [this] { ActUpTestRecordExecute(); });

    const QAction* setUpPages[] = {ActUserInfo,   ActTestMode, ActVoltageMode, ActCloseOpen,
                                   ActSourceCtrl, ActTrigCtrl, ActVoltage,     ActParamDisplay};
    // The page number 0 to 7 follows the order of setUpPages and is handed to the set-up dialog
    // hook.
    for (int page = 0; page < 8; ++page)
        connect(setUpPages[page], &QAction::triggered, this, [this, page] { SetUpPageExecute(page); });

    connect(ActNew, &QAction::triggered, this, [this] { ActNewExecute(); });
    connect(ActOpen, &QAction::triggered, this, [this] { ActOpenExecute(); });
    connect(ActSave, &QAction::triggered, this, [this] { ActSaveExecute(); });
    connect(ActSaveAs, &QAction::triggered, this, [this] { ActSaveAsExecute(); });
    connect(ActKeyBoard, &QAction::triggered, this, [this] { ActKeyBoardExecute(); });
    // Exit takes the same path as the title bar's close button, through closeEvent.
    connect(ActExit, &QAction::triggered, this, &QWidget::close);
    connect(ActPara, &QAction::triggered, this, [this] { ActParaExecute(); });
    connect(ActCoordinate, &QAction::triggered, this, [this] { ActCoordinateExecute(); });
    connect(ActDataTable, &QAction::triggered, this, [this] { ActDataTableExecute(); });
    connect(ActHelp, &QAction::triggered, this, [this] { ActHelpExecute(); });
    connect(ActAbout, &QAction::triggered, this, [this] { ActAboutExecute(); });
    connect(ActCalculate, &QAction::triggered, this, [this] { ActCalculateExecute(); });
    // Checked only once, at creation.
    ActCalculate->setEnabled(!FindCalculator().isEmpty());
    // Shows or hides the platform input method. The pointer argument is not used.
    SetSoftKeyboardHook([](bool show, void*) {
        if (show)
            QGuiApplication::inputMethod()->show();
        else
            QGuiApplication::inputMethod()->hide();
    });
}

void TFrmMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    file->addActions({ActNew, ActOpen, ActSave, ActSaveAs});
    file->addSeparator();
    file->addActions({ActPageSet, ActPrintView, ActPrint});
    QMenu* exports = file->addMenu(QStringLiteral("数据导出"));
    exports->addActions({ActExportWord, ActExportExcel, ActExportTxt});
    file->addSeparator();
    OldFiles1 = file->addMenu(QStringLiteral("最近打开文件"));
    OldFiles1->setObjectName(QStringLiteral("OldFiles1"));
    OldFiles1->menuAction()->setVisible(false);
    file->addSeparator();
    file->addAction(ActExit);

    QMenu* setUp = bar->addMenu(QStringLiteral("设置(&S)"));
    setUp->addActions({ActUserInfo, ActTestMode, ActVoltageMode, ActCloseOpen, ActSourceCtrl, ActTrigCtrl,
                       ActVoltage, ActParamDisplay});

    QMenu* test = bar->addMenu(QStringLiteral("测试(&T)"));
    test->addAction(ActTest);
    test->addSeparator();
    test->addActions({ActUpTestRecord, ActUpSwitchType, ActDownSwitchType, ActDeleteSwitchType});

    QMenu* view = bar->addMenu(QStringLiteral("查看(&Q)"));
    view->addActions({ActPara, ActDataTable, ActCoordinate});

    QMenu* system = bar->addMenu(QStringLiteral("系统(&S)"));
    system->addActions({ActLed, ActVoltageCheck, ActComm, ActPrintAdjust, ActPassword});

    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    help->addActions({ActHelp, ActAbout});
}

void TFrmMain::CreateToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->addActions({ActNew, ActOpen, ActSave, ActPrintView, ActPrint, ActUserInfo, ActTest, ActPara,
                          ActDataTable, ActCoordinate, ActCalculate, ActKeyBoard});
    // Runs after the actions have been added, so every tool bar icon matches the bar's icon size.
    // The menus share the same actions, so they show the same icons.
    for (QAction* action : ToolBar1->actions()) action->setIcon(WithPixmapOfSize(action->icon(), ToolBar1->iconSize()));
}

void TFrmMain::CreatePages()
{
    // The stack's indices must match TNotebookPage: hex page, chart, then table.
    FNanBook = new QStackedWidget(this);
    FNanBook->setObjectName(QStringLiteral("NanBook"));
    FHexPage = new THexPage(FNanBook);
    FHexPage->setObjectName(QStringLiteral("Default"));
    FChart = new TChartPanel(FNanBook);
    FChart->setObjectName(QStringLiteral("pPara"));
    FTable = new TResultTablePage(FNanBook);
    FTable->setObjectName(QStringLiteral("pDataTable"));
    // The table displays FResults, which CalculateAndShow and ClearResultFields fill.
    FTable->BindModel(&FResults);
    // Resizes of the stack are handled in eventFilter, so hidden pages get the new size too.
    FNanBook->installEventFilter(this);
    // These are the widgets that respond to the soft keyboard: the chart's two time edits and
    // every table field. For the remark memo, the viewport is used because it, not the scroll
    // area, receives the mouse presses.
    std::vector<QWidget*> typed = {FChart->ReadOut->EdtT1, FChart->ReadOut->EdtT2};
    for (const std::string& name : FTable->Names())
        typed.push_back(name == "MemoRemark" ? FTable->Remark()->viewport() : static_cast<QWidget*>(FTable->Edit(name)));
    for (QWidget* edit : typed) {
        edit->setProperty("softKeyboard", true);
        edit->installEventFilter(this);
    }
    FNanBook->addWidget(FHexPage);
    FNanBook->addWidget(FChart);
    FNanBook->addWidget(FTable);
    setCentralWidget(FNanBook);
}

void TFrmMain::FormCreate()
{
    // Program state, password and settings are loaded before NewTest, which starts from the
    // settings last saved.
    RemoveStaleTemporariesAtStart();
    LoadLockPassword();
    // gFormShown stays 0 until showEvent, so resizes before the window is shown do not arrange the
    // controls.
    gFormShown = 0;
    LoadSettings();
    LoadRecentFiles();
    NewTest();
    ArrangeResultColumns();
    UpdateFileActions();
    UpdateCaption();
    ClearResultFields();
    // The window opens on the chart page, not the hex page.
    ActParaExecute();
    // Brings the grid action in line with the chart's own state.
    ActCoordinate->setChecked(FChart->GridVisible());
    RefreshCommandActions();
    gCursorIndex = 0;
    ClearTestData();
    // When the port does not open, the remaining steps are skipped, and gDataEndMargin and
    // gSoftKeyboard keep their earlier values.
    if (!OpenComm()) return;
    // A test time of 5 or less gives a margin of 5, so 3 gives 5 and 6 gives 14.
    gDataEndMargin = gTestParam.iM3TestTime <= 5 ? 5 : 14;
    gSoftKeyboard = 0;
}

void TFrmMain::FormDestroy()
{
    // The port stops before its buffers are emptied.
    Comm1->StopComm();
    SaveProgramState();
    for (TByteBuffer* buffer : {&gVoltData, &gCurrData, &gTravelData, &gRecordData, &gChanState, &gSwitchReply,
                                &gTouchReply})
        TByteBuffer().swap(*buffer);
    for (TByteBuffer& buffer : gChanData) TByteBuffer().swap(buffer);
}

void TFrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // From here on, resizes of the stack re-lay the controls.
    gFormShown = 1;
    // The chart now has its real height, so the table can be placed from it.
    ArrangeControls();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The notebook sizes only the page showing, yet the chart's height places the table too: every
    // page takes the new size at once, then the controls are re-laid (once the window has been shown).
    if (watched == FNanBook && event->type() == QEvent::Resize) {
        const QRect area(QPoint(0, 0), static_cast<QResizeEvent*>(event)->size());
        for (int i = 0; i < FNanBook->count(); ++i) {
            QWidget* page = FNanBook->widget(i);
            // Every page, shown or hidden, gets the stack's new size.
            page->setGeometry(area);
            // A hidden page's layout is also applied at once, so its controls have their positions
            // before the page is shown.
            if (page->isHidden() && page->layout()) page->layout()->setGeometry(area);
        }
        if (gFormShown == 1) ArrangeControls();
    }
    // A click into a text edit shows or hides the soft keyboard as the keyboard button says.
    if (event->type() == QEvent::MouseButtonPress && watched->property("softKeyboard").toBool())
        SetSoftKeyboard(gSoftKeyboard == 1, watched);
    // The event is not consumed, so the edit still receives the click.
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // A measurement may not be repeatable: offer to keep it before the window goes, and stay open when
    // the operator wanted it kept but the save did not happen.
    if (!FUnattended) {
        // When the operator wanted the test kept but it was not saved, this returns false.
        const bool mayClose = MayReplaceTestInMemory();
        // A signal that came during the question closes unattended after all: nobody answered.
        if (!mayClose && !FUnattended) {
            event->ignore();
            return;
        }
    }
    // When unattended, the test is set aside without any question.
    if (FUnattended) SetAsideUnattended();
    // Runs only once the close is certain, so an ignored close leaves the port running.
    StopCommAfterWrites();
    event->accept();
}

// Only sets the flag, so the next close skips the question.
void TFrmMain::BeginUnattendedClose() { FUnattended = true; }

void TFrmMain::SetAsideUnattended()
{
    // A failed set-aside is not retried on later calls.
    if (FSetAsideFailed) return;
    SetAsideUnsavedTest();
    // A test that is still valid and unsaved after the attempt (gDataValid 1, gDataSaved 0) counts
    // as a failure.
    FSetAsideFailed = gDataValid == 1 && gDataSaved == 0;
}

void TFrmMain::CloseUnattended()
{
    FUnattended = true;
    close();
}

void TFrmMain::EndUnattended()
{
    // Does the close's work without closing the window: sets the test aside, drains and stops the
    // port, and saves the program state.
    FUnattended = true;
    SetAsideUnattended();
    StopCommAfterWrites();
    SaveProgramState();
}

// A stop or end command the closing windows have just sent must reach the instrument: it would
// otherwise go on operating the breaker with nobody at the program.
void TFrmMain::StopCommAfterWrites()
{
    // The wait for pending writes is bounded by kDrainBound.
    Comm1->DrainWrites(kDrainBound);
    Comm1->StopComm();
}

void TFrmMain::InstallCommand(TMainCommand command, std::function<void()> handler)
{
    // A second install for the same command replaces the first one.
    FCommands[command] = std::move(handler);
    RefreshCommandActions();
}

void TFrmMain::InstallSetUpDialog(std::function<void(int page)> showPage)
{
    FSetUpDialog = std::move(showPage);
    RefreshCommandActions();
}

void TFrmMain::ShowSetUpDialog(int page)
{
    // Does nothing until a set-up dialog is installed.
    if (FSetUpDialog) FSetUpDialog(page);
}

void TFrmMain::InstallLoginCheck(std::function<bool()> checkLogin)
{
    FCheckLogin = std::move(checkLogin);
    RefreshCommandActions();
}

void TFrmMain::RefreshCommandActions()
{
    for (const auto& [command, action] : FCommandActions) {
        // For example, Led with a handler but no login check stays disabled. Print with a handler
        // is enabled here, but UpdateFileActions, called next, turns it off again unless
        // gDataValid is 1.
        action->setEnabled(FCommands.count(command) != 0 && (!IsGuarded(command) || FCheckLogin));
    }
    for (QAction* page : {ActUserInfo, ActTestMode, ActVoltageMode, ActCloseOpen, ActSourceCtrl, ActTrigCtrl,
                          ActVoltage, ActParamDisplay})
        page->setEnabled(static_cast<bool>(FSetUpDialog));
    UpdateFileActions();
    // Test also needs an open port.
    EnableTestActions();
}

void TFrmMain::RunCommand(TMainCommand command)
{
    auto it = FCommands.find(command);
    if (it == FCommands.end()) return;
    // A guarded command with no login check installed, or a login check that fails, does nothing.
    if (IsGuarded(command) && !(FCheckLogin && FCheckLogin())) return;
    it->second();
}

void TFrmMain::EnableTestActions()
{
    ActTest->setEnabled(PortOpen() && FCommands.count(TMainCommand::Test) != 0);
}

void TFrmMain::SetUpPageExecute(int page)
{
    if (!FSetUpDialog) return;
    FSetUpDialog(page);
    // The result columns follow the parameters just set. A valid test is then recalculated,
    // redrawn and described again with them.
    ArrangeResultColumns();
    if (gDataValid == 1) {
        ClearResultFields();
        CalculateAndShow();
        DrawChart();
        ShowTestInfo();
    }
}

void TFrmMain::ActNewExecute()
{
    // Stops when the operator wanted the test kept but the save did not happen.
    if (!MayReplaceTestInMemory()) return;
    NewTest();  // the settings last saved, named as a new test; the set-up dialog starts from them
    // Page 0 is the first set-up page, user information.
    if (FSetUpDialog) FSetUpDialog(0);
    // The flags are reset after the dialog and before UpdateFileActions, so Save, Save As and the
    // print actions are turned off.
    gDataSaved = 0;
    gDataValid = 0;
    ArrangeResultColumns();
    UpdateFileActions();
    UpdateCaption();
    ClearTestData();
    ClearResultFields();
}

void TFrmMain::ActUpTestRecordExecute()
{
    auto it = FCommands.find(TMainCommand::UpTestRecord);
    if (it == FCommands.end()) return;
    // A test not yet in a file is offered a save before it goes; one the operator wanted kept that
    // did not reach a file stays, and no upload starts.
    if (!MayReplaceTestInMemory()) return;
    NewTest();  // the settings last saved, named as a new test
    ArrangeResultColumns();
    UpdateFileActions();
    UpdateCaption();
    ClearTestData();
    ClearResultFields();
    // The handler runs only after the test in memory has been replaced by a new one.
    it->second();
}

void TFrmMain::ActKeyBoardExecute()
{
    // Flips between 0 and 1.
    gSoftKeyboard = static_cast<std::uint8_t>(1 - gSoftKeyboard);
    ActKeyBoard->setChecked(gSoftKeyboard == 1);
    SetSoftKeyboard(gSoftKeyboard == 1, this);
}

void TFrmMain::ActParaExecute()
{
    ActPara->setChecked(true);
    ActDataTable->setChecked(false);
    // The two page actions are set in turn so that exactly one of them stays checked.
    FNanBook->setCurrentIndex(kPagePara);
}

void TFrmMain::ActCoordinateExecute()
{
    // Reads the chart's own state rather than the action's check mark, so the two cannot drift
    // apart.
    const bool grid = !FChart->GridVisible();
    FChart->SetGridVisible(grid);
    ActCoordinate->setChecked(grid);
}

void TFrmMain::ActDataTableExecute()
{
    ActDataTable->setChecked(true);
    ActPara->setChecked(false);
    FNanBook->setCurrentIndex(kPageDataTable);
}

void TFrmMain::ActAboutExecute()
{
    auto* about = new TFrmAbout(this);
    about->exec();
}

void TFrmMain::ActHelpExecute()
{
    // No help document comes with the program: without one nothing opens and nothing is said.
    const QString help = QString::fromStdString(ProgramFolder()) + QStringLiteral("帮助.doc");
    if (QFileInfo(help).isFile()) ShellOpen(help);
}

void TFrmMain::ActCalculateExecute()
{
    const QString calculator = FindCalculator();
    // The calculator is looked up again at click time, and the process runs detached from this
    // program.
    if (!calculator.isEmpty()) QProcess::startDetached(calculator, {});
}

void TFrmMain::ArrangeResultColumns()
{
    FTable->ArrangeResultColumns(gTestParam);
    FChart->ReadOut->ArrangeResistanceUnits(gTestParam.iTouchType);
    // The break channels are numbered from 1 to kBreakCount. A channel's scroll bar is enabled
    // only when its TimeDisplay is 1.
    for (int k = 1; k <= kBreakCount; ++k) FChart->gChanSB[k]->setEnabled(gTestParam.TimeDisplay(k) == 1);
}

void TFrmMain::DrawChart() { FChart->DrawChart(); }

void TFrmMain::CalculateAndShow()
{
    ::CalculateAndShow(FResults);
    FTable->ShowModel();
}

void TFrmMain::ClearResultFields()
{
    // Clears the text of every field the table shows, then redraws the table from FResults.
    for (const std::string& name : FTable->Names()) FResults.ClearText(name);
    FTable->ShowModel();
}


void TFrmMain::ClearTestData()
{
    // Only the measured channels are cleared. The record, channel-state and reply buffers stay
    // until FormDestroy.
    gVoltData.clear();
    gCurrData.clear();
    gTravelData.clear();
    for (int k = 1; k <= kBreakCount; ++k) gChanData[k].clear();
    ClearTestDisplay();
}

void TFrmMain::ClearTestDisplay()
{
    FChart->ReadOut->Clear();
    // The cursor counts as unplaced again, matching the cleared read-out.
    gCursorPlaced = 0;
    FChart->ClearChart();
}

void TFrmMain::UpdateFileActions()
{
    // A valid unsaved test enables both Save and Save As. Once it has been saved, only Save As
    // stays enabled.
    ActSave->setEnabled(gDataValid == 1 && gDataSaved == 0);
    ActSaveAs->setEnabled(gDataValid == 1);
    for (TMainCommand command : {TMainCommand::PageSet, TMainCommand::PrintView, TMainCommand::Print})
        FCommandActions.at(command)->setEnabled(gDataValid == 1 && FCommands.count(command) != 0);
}


// The table's controls are placed from the chart's height, which eventFilter sets on every page
// before calling this.
void TFrmMain::ArrangeControls() { FTable->ArrangeControls(FChart->MyChart->height(), FTable->width()); }
