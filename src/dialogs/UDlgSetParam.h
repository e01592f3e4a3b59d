#pragma once
// The test set-up dialog: eight pages on which the operator edits the whole set-up held in
// gTestParam, and the library of switch types (speed definitions kept as .switch files). It changes
// nothing on the instrument; whoever opened it sends the set-up afterwards if it wants to.

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

#include "core/TTestParam.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TButtonPageControl;
class TCheckBox95;
class TDropDownCombo;
class TFrmMain;
class TRadioGroup;

class TFrmSetParam : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSetParam(QWidget* parent = nullptr);

    // Makes page PageIndex (0..7) active, names the test in memory in the caption and fills every
    // control from gTestParam.
    void ShowPage(int PageIndex);
    void LoadFromSettings();
    // Checks every control in its fixed order; at the first failure shows its message and gives
    // false with gTestParam untouched, else stores them all and gives true.
    bool SaveToSettings();

    // OK: stores the set-up and closes, or stays open at a failed check.
    void BtnTestClick();

    // The switch types of page 2.
    void cbSpeedFileDropDown();
    void cbSpeedFileChange();
    void BtnSaveClick();
    void BtnDeleteClick();

    // 0 none, 1 the voltage edit has the focus, 2 the percentage edit, 3 the start-voltage edit while
    // the low-voltage box is ticked.
    std::uint8_t FocusGuard() const { return FFocusGuard; }

    TButtonPageControl* MyPageCtrl;
    QWidget *TSUserInfo, *TSTestMode, *TSVoltageMode, *TSCloseOpenCtrl, *TSOpenCtrl, *TSTrigMode, *TSActVoltage,
        *TSParamDisplay;
    QPushButton *BtnTest, *BtnCancel;

    // Page 0.
    QLineEdit *EdtDuanluAddr, *EdtDuanluCoop, *EdtDuanluNum, *EdtDuanluDate, *EdtUserCoop, *EdtTestUser;
    QPlainTextEdit* MemoRemark;
    // Page 1.
    QLineEdit* EdtM3TestTime;
    QRadioButton *RBTouchType0, *RBTouchType1, *RBTouchType2, *RBhz1, *RBHz2;
    QLineEdit *EdtMinRes, *EdtMaxRes, *EdtMincRes, *EdtMaxcRes;
    // Page 2.
    QRadioButton *RBResSetup0, *RBResSetup1;
    QLineEdit *EdtResSetup0, *EdtResSetup1;
    std::array<QRadioButton*, 13> EntryRadios{};  // A1..A4, B1..B4, C1..C4, then "固有分合闸时间"
    QRadioButton *RBA1, *RBA2, *RBA3, *RBA4, *RBB1, *RBB2, *RBB3, *RBB4, *RBC1, *RBC2, *RBC3, *RBC4, *RBguyou;
    TDropDownCombo* cbSpeedFile;
    QPushButton *BtnSave, *BtnDelete;
    QRadioButton *RGHeFenDian0, *RGHeFenDian1;
    QLineEdit* EdtChaoCheng;
    TRadioGroup *RGMaxSpeed, *RGCloseDefine, *RGOpenDefine;
    QLineEdit *EdtClosePreS, *EdtCloseStartPer, *EdtOpenLastS, *EdtOpenEndPer;
    // Page 3.
    QRadioButton *RBClose, *RBOpen, *RBCloseOpen, *RBOpenClose, *RBOpenCloseOpen, *RBTestMode1;
    QLineEdit *EdtCloseLastTime, *EdtOpenLastTime;
    QRadioButton *RbHFSetup0, *RBHFSetup1, *RBHFSetup2;
    QLineEdit *EdtHFSetup2, *EdtOpenCloseDelay, *EdtM2TimeOffset, *EdtM2TestNum;
    // Page 4.
    QRadioButton *RBSourceMode0, *RBSourceMode1, *RBSourceMode2, *RBSVoltage0, *RBSVoltage1;
    QLineEdit *EdtVoltagePercent, *EdtVoltageShow;
    // Page 5.
    TCheckBox95 *cbLoopVoltage, *cbLoopCurrent, *cbSensorSignal, *cbEntryOpenClose;
    QLineEdit *EdtLoopVoltage, *EdtLoopCurrent;
    // Page 6.
    TCheckBox95* cbTestMode0;
    QRadioButton *RBM1AutoMode0, *RBM1AutoMode1;
    QLineEdit *EdtIniV, *EdtM1VoltageOffset, *EdtM1TimeOffset;
    TCheckBox95 *cbTestEndOpenClose, *cbTestEndOpen, *cbTestEndVoltage;
    // Page 7.
    TCheckBox95 *cbSwitchTimeDisplay, *cbAllDistanceDisplay, *cbOpenDistanceDisplay, *cbOverDistanceDisplay,
        *cbExcessDistanceDisplay, *cbReboundDistanceDisplay, *cbSpeedDisplay, *cbMaxSpeedDisplay;
    std::array<TCheckBox95*, 12> BreakBoxes{};  // cbTimeDisplay1 .. cbTimeDisplay12, A1..C4

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePages();
    QWidget* CreateUserInfoPage();
    QWidget* CreateTestModePage();
    QWidget* CreateVoltageModePage();
    QWidget* CreateCloseOpenPage();
    QWidget* CreateSourcePage();
    QWidget* CreateTrigPage();
    QWidget* CreateActVoltagePage();
    QWidget* CreateParamDisplayPage();
    void ConnectHandlers();
    void WatchClicks();
    // The speed-definition controls of page 2, shown from a type and read into one; reading stops at
    // the first refused edit (with its message, moving the focus there when asked).
    void ShowSpeedDefinition(const TSwitchType& type);
    // The boxes that edit a flag of the record: the trigger boxes of page 5, and the stop boxes of
    // page 6 with the result boxes of page 7 (the break boxes go by BreakBoxes).
    struct TBoxField {
        TCheckBox95* box;
        std::uint8_t TTestParam::*field;
    };
    std::vector<TBoxField> TriggerBoxes() const;
    std::vector<TBoxField> StopAndResultBoxes() const;
    bool GatherSpeedDefinition(TSwitchType& type, bool focusFailing);

    void EdtVoltagePercentChange();
    void EdtVoltageShowChange();
    double RatedVoltage() const;
    void EdtM3TestTimeChange();
    void RBCloseClick(int tag);
    void cbTestMode0Click();
    void UntickLowVoltage();
    // Focus into and out of the three linked edits.
    void LinkedEditEnter(QObject* edit);

    std::uint8_t FFocusGuard = 0;
};

// Lets the main window's new-test command and its eight set-up page commands open the dialog.
void InstallSetParamDialog(TFrmMain& frmMain);
