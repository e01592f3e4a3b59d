#pragma once
// The program's one main window: menus, tool bar and the actions every command runs through, the
// status panel with the link state, and the notebook of hex dumps, chart and result table.

#include <QMainWindow>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "analysis/TResultModel.h"

class QAction;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TChartPanel;
class TComm;
class THexPage;
class TResultTablePage;
class TStatusPanel;

// Commands whose windows live in other parts of the program (dialogs, reports). Each action stays
// disabled until its handler is installed, so none pretends to work.
enum class TMainCommand {
    PageSet, PrintView, Print, ExportWord, ExportExcel, ExportTxt,
    UpTestRecord, UpSwitchType, DownSwitchType, DeleteSwitchType, Test,
    Led, VoltageCheck, Comm, PrintAdjust, Password,
};

// What a file dialog is asked for; the answer is the chosen file, empty when cancelled.
struct TFileDialogRequest {
    bool save = false;
    QString title;
    QString folder;
    QString defaultSuffix;
    QString filter;
};
using TFileChooser = std::function<QString(const TFileDialogRequest&)>;

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Hooks for the windows of other parts. The set-up dialog gets the page to show (0..7).
    void InstallCommand(TMainCommand command, std::function<void()> handler);
    void InstallSetUpDialog(std::function<void(int page)> showPage);
    // Shows the installed set-up dialog on Page (0..7) and returns when it has closed; for windows that
    // let the operator change the set-up from where they are (the test-control dialog).
    void ShowSetUpDialog(int page);
    // Guarded commands (Led, VoltageCheck, Comm, PrintAdjust) ask this first; without it they stay off.
    void InstallLoginCheck(std::function<bool()> checkLogin);
    void SetFileChooser(TFileChooser chooser) { FChooseFile = std::move(chooser); }
    // The file dialog of the window (DlgOpen, DlgSave), as Request asks; empty when cancelled.
    QString ChooseFile(const TFileDialogRequest& request) const { return FChooseFile(request); }
    // The text export every save writes first (into the folder "Data").
    void InstallSaveExport(std::function<void()> writeTextExport) { FSaveExport = std::move(writeTextExport); }

    // Steps other parts call (the test run, the record upload, the set-up dialog).
    void ArrangeResultColumns();
    void ClearResultFields();
    void ShowTestInfo();
    void ClearTestData();
    void UpdateFileActions();
    void UpdateCaption();
    void ArrangeControls();
    // The test action is offered exactly while the port is open (and a test run is installed).
    void EnableTestActions();
    // Configures the port from the settings and opens it (again): status panel and test action follow.
    // On failure the error box says so; false then.
    bool OpenComm();
    bool PortOpen() const;
    TComm& Comm();
    // Every chunk the port receives, on the main thread.
    void Comm1ReceiveData(const std::uint8_t* buffer, std::uint16_t length);
    // Computes every result of the test in memory into the table (after it was laid out and emptied).
    void CalculateAndShow();
    void DrawChart();
    // Offers to save a test that is in memory and in no file; true when the operator said Yes.
    bool AskSaveCurrentData();
    // Offers that save before the test in memory is replaced; false when the operator wanted the test
    // kept and it is in no file after all, or when the program is closing unattended: the caller then
    // leaves it alone.
    bool MayReplaceTestInMemory();
    // Copies the header edits into the settings record; false at the first text too long.
    bool GatherTestInfo();

    // Nobody may be at the screen to answer (a signal, the end of the desktop session). A test in
    // memory and in no file is written to the test folder, whole or not at all, under a name no file
    // has ("未保存数据_<yyyyMMddhhmmss>.ruv", then "_2" ...); its path, or the file and the reason it
    // could not be written, goes to standard error. Asks nothing.
    void SetAsideUnsavedTest();
    // The longest the close waits for the writes still queued for the line.
    static constexpr std::chrono::milliseconds kDrainBound{1000};

    // From now on the window closes without a question and nothing replaces the test in memory.
    void BeginUnattendedClose();
    // The unsaved test set aside during that close: at its start, and at its end for a test that came
    // meanwhile; one that could not be written is tried and said once.
    void SetAsideUnattended();
    // Closes without asking anything: the unsaved test set aside, the writes still queued sent
    // (bounded), then the port closed.
    void CloseUnattended();
    // Ends the window's work at once, for a close that cannot wait for the window to close: the
    // unsaved test set aside, the queued writes sent (bounded), the port closed and the settings,
    // recent files and password saved.
    void EndUnattended();

    // Test files: the commands of the file menu and of the recent-files entries.
    void ActSaveExecute();
    void ActSaveAsExecute();
    void ActOpenExecute();
    void OpenHistroyFileClick(const QString& fileName);

    TResultModel& Results() { return FResults; }
    TResultTablePage* ResultTable() const { return FTable; }
    TChartPanel* ChartPanel() const { return FChart; }
    TStatusPanel* StatusPanel() const { return FStatusPanel; }
    QStackedWidget* NanBook() const { return FNanBook; }
    THexPage* HexPage() const { return FHexPage; }

    // The actions, by the names of the form.
    QAction *ActNew, *ActOpen, *ActSave, *ActSaveAs, *ActPageSet, *ActPrintView, *ActPrint, *ActExportWord,
        *ActExportExcel, *ActExportTxt, *ActUpTestRecord, *ActUpSwitchType, *ActDownSwitchType,
        *ActDeleteSwitchType, *ActExit, *ActUserInfo, *ActTestMode, *ActVoltageMode, *ActCloseOpen,
        *ActSourceCtrl, *ActTrigCtrl, *ActVoltage, *ActParamDisplay, *ActTest, *ActPara, *ActDataTable,
        *ActCoordinate, *ActKeyBoard, *ActLed, *ActVoltageCheck, *ActComm, *ActPrintAdjust, *ActPassword,
        *ActHelp, *ActAbout, *ActCalculate;
    QMenu* OldFiles1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePages();
    void FormCreate();
    void CreateComm();
    void ConfigureComm();
    void FormDestroy();
    void RefreshCommandActions();
    void RunCommand(TMainCommand command);
    void SetUpPageExecute(int page);

    void LoadRecentFiles();
    void SaveTest(bool saveAs);
    bool LoadTest(const QString& fileName);
    // The read-out and the chart of the test, without its buffers.
    void ClearTestDisplay();
    void StopCommAfterWrites();
    QString TestFolder() const;
    void ActKeyBoardExecute();
    void ActNewExecute();
    void ActParaExecute();
    void ActCoordinateExecute();
    void ActDataTableExecute();
    void ActAboutExecute();
    void ActHelpExecute();
    void ActCalculateExecute();
    void ActUpTestRecordExecute();

    TResultModel FResults;
    TResultTablePage* FTable = nullptr;
    TStatusPanel* FStatusPanel = nullptr;
    QStackedWidget* FNanBook = nullptr;
    THexPage* FHexPage = nullptr;  // the page "Default"
    TChartPanel* FChart = nullptr;  // the page "pPara"
    QToolBar* ToolBar1 = nullptr;
    std::map<TMainCommand, QAction*> FCommandActions;
    std::map<TMainCommand, std::function<void()>> FCommands;
    std::function<void(int)> FSetUpDialog;
    std::function<bool()> FCheckLogin;
    TFileChooser FChooseFile;
    std::function<void()> FSaveExport;
    std::unique_ptr<TComm> Comm1;
    bool FUnattended = false;
    bool FSetAsideFailed = false;
};

extern TFrmMain* FrmMain;
