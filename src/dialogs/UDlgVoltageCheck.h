#pragma once
// TFrmVoltageCheck ("电压校准"): asks the instrument to calibrate its source voltage and shows a busy
// picture until the result arrives; then says how it went and closes. A line that goes down meanwhile
// ends the wait, and the operator is told.

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QTimer;
class TFrmMain;

class TFrmVoltageCheck : public QDialog {
    Q_OBJECT
public:
    explicit TFrmVoltageCheck(TFrmMain& main, QWidget* parent = nullptr);

    void BtnOkClick();
    // Every 100 ms while busy: the next picture, and the result once it is in.
    void Timer1Timer();
    bool Busy() const { return FBusy; }
    int Frame() const { return FFrame; }

    QLabel* lblTip = nullptr;
    QPushButton* BtnOk = nullptr;
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<QPixmap, 4> ImageList1;

public slots:
    void done(int result) override;

private:
    void EndBusy();

    TFrmMain& FMain;
    int FFrame = 1;
    bool FBusy = false;
};
