#pragma once
// The unlock dialog before the instrument-settings commands: the operator has three tries at the
// lock password; the first two wrong ones ask again, the third ends the dialog as cancelled.

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLoginDlg(QWidget* parent = nullptr);

    // The password that unlocks (GBK bytes), compared whole and case-sensitive.
    void SetPassword(const std::string& password) { FPassword = password; }

    QLabel* lblTip1;
    QLabel* Label1;
    QLabel* Image1;  // shown while the blink state is 1
    QLabel* Image2;  // shown while it is 0
    QLineEdit* EdtPass;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QTimer* Timer1;  // every second: the pictures alternate

    void BtnOkClick();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    int FTries = 0;
    std::uint8_t FBlink = 0;
    std::string FPassword;
    int FRetries = 2;
};

// Asks for the lock password (gPassword, or "6093" when it is empty) in a dialog of its own, centred
// over Centre when given; true unless the dialog was cancelled.
bool CheckLogin(QWidget* centre);
