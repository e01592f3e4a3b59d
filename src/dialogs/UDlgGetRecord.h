#pragma once
// TFrmGetRecordData: the small dialog for what the instrument keeps in its memory. Four modes:
// 1 read a stored test record (1..7) into a test file, 2 upload a switch type from a slot (1..40)
// into the library, 3 download a type from the library into a free slot, 4 delete a slot. Each OK
// runs one transfer; the dialog stays open until cancelled.

#include <QDialog>
#include <QPointer>

#include "core/TTestParam.h"
#include "ui/UProcess.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmMain;
class TUpDown;

class TFrmGetRecordData : public QDialog {
    Q_OBJECT
public:
    enum TMode { ReadRecordMode = 1, UploadMode = 2, DownloadMode = 3, DeleteMode = 4 };

    // The main window lends its serial port and shows the link state.
    explicit TFrmGetRecordData(TFrmMain& main, QWidget* parent = nullptr);

    // One of the switch-type modes 2..4: slot numbers 1..40 and the mode's caption.
    void SetMode(int mode);
    int Mode() const { return FMode; }
    // The typed number as a record (1..7) or slot (1..40) into gRecordNo; false with a message.
    bool CheckRecordNo();
    // OK: one transfer of the current mode.
    void BtnTestClick();

    void ReadRecord();
    void UploadSwitchType();
    void DownloadSwitchType();
    void DeleteSwitchSlot();

    // The type last chosen in the combo (mode 3). A download reads the chosen type's file afresh and
    // sends only what it holds.
    const TSwitchType& ChosenSwitchType() const { return FSwitchType; }
    // The progress window of the transfer that is running, if any.
    TFrmProcess* Process() const { return FProcess; }
    bool Busy() const { return FBusy; }

    QLabel* lblTip = nullptr;
    QLineEdit* EdtRecord = nullptr;
    TUpDown* UpDown1 = nullptr;
    QLabel* lblCurrentSwitch = nullptr;
    QComboBox* cbSpeedFile = nullptr;
    QPushButton* BtnTest = nullptr;
    QPushButton* BtnCancel = nullptr;

public slots:
    // While a transfer runs, closing presses the progress window's Cancel and closes once it ended.
    void reject() override;

private:
    void cbSpeedFileDropDown();
    void cbSpeedFileChange();
    void OpenProcess(const QString& tip, int countMax, int progressMax);
    void CloseProcess();
    bool Write(const std::uint8_t* bytes, std::size_t length);

    TFrmMain& FMain;
    int FMode = ReadRecordMode;
    TSwitchType FSwitchType;
    bool FBusy = false;
    bool FCloseRequested = false;
    QPointer<TFrmProcess> FProcess;
};
