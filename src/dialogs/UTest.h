#pragma once
// TFrmTest ("断路器测试"): the modal dialog between sending the set-up and recording a test. It shows
// the twelve break states as lamps and the main settings of the test kind, switches the instrument's
// own source on and off, starts the test (or a low-voltage or mechanical-life run on the instrument)
// and follows the progress notices of those runs. It closes with OK only after a time-and-speed test
// was started here; the test run then fetches the curves.
//
// Test kinds by iTestMode: 1 low-voltage operation run, 2 mechanical-life run, 3 time and speed.

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TFrmMain;
class ThhALed;

class TFrmTest : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTest(TFrmMain& frm);

    // Lamps and the settings display; after every settings change.
    void ShowSettings();
    // Lamps from gChanState and the break enables.
    void ShowBreakStates();
    // Asks the instrument for the break states (BtnRefresh), then ShowSettings. While it waits, only
    // the stop of a run and closing the dialog stay at hand; a wait ended by either of them, or by a
    // line that went down, keeps the lamps as they were.
    void QueryBreakStates();

    // Handlers, callable directly.
    void BtnStartClick();
    void BtnTestClick();
    void Timer1Timer();     // progress of a low-voltage or mechanical-life run
    void TimerTestTimer();  // the source countdown
    void TimerFHTimer();    // the operation question
    void EditDblClick(QLineEdit* edit);

    std::uint8_t SourceOff() const { return FSourceOff; }
    std::uint8_t Running() const { return FRunning; }
    std::uint8_t AnyClosed() const { return FAnyClosed; }
    // False when the last break-state reply was missing or unsound: the enabled lamps show unknown.
    bool StatesKnown() const { return FStatesKnown; }

    // Break order A1..A4, B1..B4, C1..C4.
    std::array<ThhALed*, 12> LedList{};
    std::array<QLabel*, 12> LabelList{};
    QPushButton* BtnRefresh = nullptr;
    QLabel *Label1 = nullptr, *lblActMode = nullptr, *lblVoltageOffset = nullptr, *lblTimeOffset = nullptr,
           *lblCloseOpenCtrl = nullptr, *Label6 = nullptr;
    QLineEdit *EdtTestMode = nullptr, *EdtM1AutoMode = nullptr, *EdtVoltageOffset = nullptr,
              *EdtM1TimeOffset = nullptr, *EdtCloseOpenCtrl = nullptr, *EdtSourceCtrl = nullptr;
    QLabel* Image1 = nullptr;  // the source is off
    QLabel* Image2 = nullptr;  // the source is on
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnTest = nullptr;
    QPushButton* BtnCancel = nullptr;
    QLabel* lblUnknownHint = nullptr;  // explains the unknown look while it shows
    QTimer* Timer1 = nullptr;
    QTimer* TimerTest = nullptr;
    QTimer* TimerFH = nullptr;

    // The lamp colours: closed, open, and no sound reply.
    static const QColor kClosedColor;
    static const QColor kOpenColor;
    static const QColor kUnknownColor;

public slots:
    // Every way of closing: a run started here is stopped first (without waiting for a reply).
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateBreakGroup();
    QWidget* CreateSettingsGroup();
    void SendParamFrame();
    void ToggleRunning();
    void ShowRunState();
    void ToggleSource();
    void ResetTestButton();
    void ResetSourceButton();
    void ShowOperation();
    void ArmProgress(std::uint8_t state);
    std::uint8_t RunProgressState() const;
    void ShowRefreshing(bool refreshing);
    void TellLinkLost(const char* kept);
    bool SendCommand(const std::uint8_t* bytes, std::size_t length);
    bool LineDown() const;

    TFrmMain& FFrm;
    std::uint8_t FSourceOff = 1;
    std::uint8_t FRunning = 0;
    std::uint8_t FAnyClosed = 0;
    bool FStatesKnown = false;
    bool FClosing = false;  // a break-state wait still running then ends
    bool FRefreshing = false;
    bool FTestWasEnabled = true;  // BtnTest before a refresh held it
    bool FLinkLostTold = false;
    QWidget* FSettingsGroup = nullptr;
    int FCountdown = 0;
};
