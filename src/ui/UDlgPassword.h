#pragma once
// Changing the lock password (old, new, confirmation), or setting it where none is kept: then the
// old-password row goes and the caption says so.

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordForm : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordForm(QWidget* parent = nullptr);

    QLabel* lblOld;
    QLabel* lblNew;
    QLabel* lblConfirm;
    QLineEdit* EdtOld;
    QLineEdit* EdtNew;
    QLineEdit* EdtConfirm;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    // No password kept: the new and confirm rows move up into the old and new rows' places.
    void SetNewMode();
    int Mode() const { return FMode; }  // 1 change, 2 set

    // Checks the old password (in change mode) and that both new texts agree; then gPassword takes
    // the new one (which may be empty) and the dialog closes.
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceRow(QLabel* label, QLineEdit* edit, int top);

    int FMode = 1;
    std::uint8_t FFirstShow = 1;
};

// The password command: the change dialog over Owner, or the set dialog when gPassword is empty.
void ActPasswordExecute(QWidget* owner);
